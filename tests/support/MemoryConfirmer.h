#pragma once

#include <vector>

#include "app/model/Confirmer.h"

namespace quorvel {

// Answers every question with `answer` and keeps what was asked.
class MemoryConfirmer final : public Confirmer {
public:
    struct Question {
        QString title;
        QString message;
        QString button;
    };

    bool answer = true;
    std::vector<Question> asked;

    bool confirm(const QString& title, const QString& message, const QString& button) override {
        asked.push_back({title, message, button});
        return answer;
    }
};

}  // namespace quorvel

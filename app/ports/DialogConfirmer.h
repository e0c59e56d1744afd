#pragma once

#include <functional>

#include "app/model/Confirmer.h"

class QMessageBox;

namespace quorvel {

// Asks in a modal warning alert: the title as its message, the text below it, the action's
// button (the default) and Cancel. All three texts are shown as plain text.
class DialogConfirmer final : public Confirmer {
public:
    // Runs the built alert and returns the button clicked; tests answer without showing it.
    using Runner = std::function<void(QMessageBox& alert)>;

    explicit DialogConfirmer(Runner runner = {});

    bool confirm(const QString& title, const QString& message, const QString& button) override;

private:
    Runner runner_;
};

}  // namespace quorvel

#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QPushButton;

namespace quorvel {

// What the detail column shows without a profile: a symbol, a title, a description and at most
// one prominent action, centred.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    struct Action {
        QString title;
        std::function<void()> run;
    };

    EmptyStateView(const QString& symbol, const QString& title, const QString& description,
                   std::optional<Action> action = std::nullopt, QWidget* parent = nullptr);

    QPushButton* actionButton() const { return button_; }

private:
    QPushButton* button_ = nullptr;
};

}  // namespace quorvel

#pragma once

#include <QAbstractButton>
#include <functional>

namespace quorvel {

// A small capsule-shaped button: the colours of a prominent button when prominent, a faint
// tint otherwise. The title is shown exactly as given (no mnemonic, not looked up again).
class PillButton : public QAbstractButton {
    Q_OBJECT

public:
    PillButton(const QString& title, bool prominent, std::function<void()> action,
               QWidget* parent = nullptr);

    bool prominent() const { return prominent_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool prominent_;
};

}  // namespace quorvel

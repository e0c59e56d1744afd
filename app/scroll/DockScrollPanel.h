#pragma once

#include <QWidget>
#include <functional>

namespace quorvel {

// The card's window: frameless, floating above the Dock and the rows, never activated and never
// hit by the mouse. Esc pressed in it (or delivered to it) cancels; other keys go on as usual.
class DockScrollPanel : public QWidget {
    Q_OBJECT

public:
    explicit DockScrollPanel(QWidget* parent = nullptr);

    std::function<void()> onCancel;

    // Sets the frame only when it differs, so a steady card costs no window work.
    // Whether it changed.
    bool setFrame(const QRect& frame);
    int frameChanges() const { return frameChanges_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int frameChanges_ = 0;
};

}  // namespace quorvel

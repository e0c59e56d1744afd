/*
 * Sets up a window that bypasses the window manager and lets input through, with a layout without
 * margins so that its content fills the frame given to setFrame().
 */
#include "app/scroll/DockScrollPanel.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace quorvel {

DockScrollPanel::DockScrollPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                          Qt::X11BypassWindowManagerHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // A size to start from until the first setFrame().
    resize(360, 140);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool DockScrollPanel::setFrame(const QRect& frame) {
    // Compares position and size, so a move alone counts as a change.
    if (geometry() == frame) return false;
    setGeometry(frame);
    ++frameChanges_;
    return true;
}

void DockScrollPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onCancel) onCancel();
        // Esc is used up here even when no callback is set.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorvel

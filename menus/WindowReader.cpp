#include "menus/WindowReader.h"

#include <QEvent>

namespace quorvel {

WindowReader::WindowReader(QWidget* view, Found found)
    : QObject(view), view_(view), found_(std::move(found)) {
    view_->installEventFilter(this);
    report();
}

void WindowReader::update(Found found) {
    found_ = std::move(found);
    report();
}

bool WindowReader::eventFilter(QObject* watched, QEvent* event) {
    // A spontaneous show is the window coming back from being minimised or from another desktop,
    // not the widget moving into a window.
    if (watched == view_ && event->type() == QEvent::Show && !event->spontaneous()) report();
    return false;
}

void WindowReader::report() {
    if (found_ && view_->isVisible()) found_(view_->window());
}

}  // namespace quorvel

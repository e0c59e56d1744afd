#include "menus/WindowUndoManagerReader.h"

#include <QEvent>

#include "menus/WindowUndoManager.h"

namespace quorvel {

WindowUndoManagerReader::WindowUndoManagerReader(QWidget* view, Found found)
    : QObject(view), view_(view), found_(std::move(found)) {
    view_->installEventFilter(this);
    if (view_->isVisible()) appeared();
}

bool WindowUndoManagerReader::eventFilter(QObject* watched, QEvent* event) {
    // Restoring a minimised window shows it spontaneously; that is no new appearance.
    if (watched == view_ && event->type() == QEvent::Show && !event->spontaneous()) appeared();
    return false;
}

void WindowUndoManagerReader::follow() {
    WindowUndoManager* record = WindowUndoManager::forWindow(view_);
    if (record == record_) return;
    disconnect(changed_);
    record_ = record;
    changed_ = connect(record, &WindowUndoManager::changed, this,
                       &WindowUndoManagerReader::managerChanged);
}

void WindowUndoManagerReader::appeared() {
    // The widget may have moved to another window while off screen.
    follow();
    QObject* manager = record_ ? record_->manager() : nullptr;
    last_ = manager;
    hadManager_ = manager != nullptr;
    if (found_) found_(manager);
}

void WindowUndoManagerReader::managerChanged() {
    if (!view_->isVisible() || sender() != record_) return;
    QObject* manager = record_->manager();
    // A manager that was destroyed has left last_ empty, yet going to none is still a change.
    const bool same = manager ? manager == last_ : !hadManager_;
    if (same) return;
    last_ = manager;
    hadManager_ = manager != nullptr;
    if (found_) found_(manager);
}

}  // namespace quorvel

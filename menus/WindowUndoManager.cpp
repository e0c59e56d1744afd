/*
 * Keeps one record per window as a named direct child, so the record lives and dies with the
 * window and needs no table of windows. Lookups go through the widget's top-level window;
 * forWindow() creates a missing record, while of() only looks and leaves none behind.
 */
#include "menus/WindowUndoManager.h"

namespace quorvel {

namespace {

const char* const recordName = "quorvel_windowUndoManager";

}  // namespace

WindowUndoManager::WindowUndoManager(QWidget* window) : QObject(window) {
    setObjectName(QLatin1String(recordName));
}

WindowUndoManager* WindowUndoManager::find(const QWidget* window) {
    // Direct children only: a dialog that is a child of this window can have a record of its own,
    // which a recursive search could return instead.
    return window->findChild<WindowUndoManager*>(QLatin1String(recordName),
                                                 Qt::FindDirectChildrenOnly);
}

WindowUndoManager* WindowUndoManager::forWindow(QWidget* widget) {
    if (!widget) return nullptr;
    QWidget* window = widget->window();
    if (WindowUndoManager* record = find(window)) return record;
    return new WindowUndoManager(window);
}

void WindowUndoManager::set(QWidget* widget, QObject* manager) {
    if (WindowUndoManager* record = forWindow(widget)) record->replace(manager);
}

QObject* WindowUndoManager::of(const QWidget* widget) {
    if (!widget) return nullptr;
    const WindowUndoManager* record = find(widget->window());
    return record ? record->manager() : nullptr;
}

void WindowUndoManager::replace(QObject* manager) {
    if (manager_ == manager) return;
    // The old manager's later destruction must not clear its successor.
    disconnect(destroyed_);
    manager_ = manager;
    if (manager) {
        destroyed_ = connect(manager, &QObject::destroyed, this, [this] {
            disconnect(destroyed_);
            manager_ = nullptr;
            emit changed();
        });
    }
    emit changed();
}

}  // namespace quorvel

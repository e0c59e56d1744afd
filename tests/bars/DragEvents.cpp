/*
 * Plays a whole drag into a window as one enter, a move for each point and a drop, then flushes
 * posted events so that work queued by the drop is done before the result is returned.
 */
#include "tests/bars/DragEvents.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>
#include <QWindow>

namespace quorvel::test {

DropResult dragAlong(QWidget& window, const std::vector<QPoint>& path, QMimeData& data,
                     Qt::DropActions actions, const std::function<void()>& afterEach) {
    // Null until the window has a native handle, so show the window first. `path` must not be
    // empty either.
    QWindow* handle = window.windowHandle();
    auto deliver = [&](QEvent& event) {
        QCoreApplication::sendEvent(handle, &event);
        if (afterEach) afterEach();
    };
    QDragEnterEvent enter(path.front(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    deliver(enter);
    for (const QPoint& point : path) {
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(move);
    }
    QDropEvent drop(path.back(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    deliver(drop);
    QCoreApplication::sendPostedEvents();
    return {drop.isAccepted(), drop.dropAction()};
}

}  // namespace quorvel::test

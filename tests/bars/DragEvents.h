#pragma once

#include <QPoint>
#include <Qt>
#include <functional>
#include <utility>
#include <vector>

class QMimeData;
class QWidget;

namespace quorvel::test {

// What a drag did at the end: whether the drop was taken, and the action it chose.
struct DropResult {
    bool taken = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// A drag as the platform delivers it to `window` (a top-level widget): it enters at the first
// point, moves along every point and drops at the last, the window handing each event to the
// innermost widget below it that accepts drops. `afterEach` runs after every event delivered.
DropResult dragAlong(QWidget& window, const std::vector<QPoint>& path, QMimeData& data,
                     Qt::DropActions actions, const std::function<void()>& afterEach = {});

}  // namespace quorvel::test

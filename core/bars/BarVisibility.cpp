#include "core/bars/BarVisibility.h"

#include <algorithm>

#include "core/bars/BarRow.h"

namespace quorvel {

bool BarVisibility::fullScreenApp(const std::vector<Rect>& windowBounds,
                                  const Rect& displayQuartzRect) {
    // The slack absorbs a window that is a point or two off the display's exact edges.
    const Rect display = displayQuartzRect.insetBy(2, 2);
    return std::ranges::any_of(
        windowBounds, [&](const Rect& bounds) { return bounds.insetBy(1, 1).contains(display); });
}

bool BarVisibility::dockShowing(bool windowOnScreen, const DockSpot& spot, bool fullScreenApp) {
    return (windowOnScreen || spot.reserved) && !fullScreenApp;
}

bool BarVisibility::shows(const BarRow& row, bool dockShowing, bool fullScreenApp) {
    if (fullScreenApp) return false;
    return dockShowing || !row.hideWithDock;
}

}  // namespace quorvel

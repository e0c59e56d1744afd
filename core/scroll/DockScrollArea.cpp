/*
 * Builds the strip along one edge of the Dock's screen and tests whether a pointer lies in it. The
 * strip is laid out in y-up screen coordinates and converted last, so contains() can compare it
 * with scroll samples directly.
 */
#include "core/scroll/DockScrollArea.h"

#include "core/bars/BarPlacement.h"

namespace quorvel {

std::optional<Rect> DockScrollArea::rect(const std::vector<ScreenArea>& screens,
                                         const DockSpot& spot, bool dockShowing,
                                         double mainDisplayHeight) {
    if (!dockShowing || spot.screenIndex < 0 ||
        static_cast<std::size_t>(spot.screenIndex) >= screens.size()) {
        return std::nullopt;
    }
    const Rect& frame = screens[static_cast<std::size_t>(spot.screenIndex)].frame;
    Rect band;
    switch (spot.side) {
        case DockPosition::bottom:
            band = {frame.minX(), frame.minY(), frame.width, spot.thickness};
            break;
        case DockPosition::left:
            band = {frame.minX(), frame.minY(), spot.thickness, frame.height};
            break;
        case DockPosition::right:
            band = {frame.maxX() - spot.thickness, frame.minY(), spot.thickness, frame.height};
            break;
    }
    // On a main display 900 high, a bottom strip from y 0 to 70 comes out as y 830 to 900.
    return BarPlacement::quartzRect(band, mainDisplayHeight);
}

bool DockScrollArea::contains(const std::optional<Rect>& rect, Point point) {
    if (!rect) return false;
    return rect->minX() <= point.x && point.x <= rect->maxX() && rect->minY() <= point.y &&
           point.y <= rect->maxY();
}

}  // namespace quorvel

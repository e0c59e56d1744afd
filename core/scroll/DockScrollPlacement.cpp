/*
 * Works out the band where scrolling counts and the frame of the card, both starting from
 * BarPlacement::dockSpot() for the given screens, side and tile size. The band is returned in
 * y-down window-server coordinates while the card stays in y-up screen coordinates, so the two
 * must not be compared directly. Nothing is kept between calls.
 */
#include "core/scroll/DockScrollPlacement.h"

#include <algorithm>

#include "core/bars/BarPlacement.h"
#include "core/bars/BarVisibility.h"
#include "core/scroll/DockScrollArea.h"

namespace quorvel {

namespace {

// A positive overlap; rectangles that only touch do not intersect.
bool intersects(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// How far a panel reaches into the screen from its `side` edge.
double reach(const Rect& panel, const Rect& screen, DockPosition side) {
    // For a right-hand Dock on a screen ending at x 1440, a panel starting at x 1300 reaches 140
    // deep.
    switch (side) {
        case DockPosition::bottom:
            return panel.maxY() - screen.minY();
        case DockPosition::left:
            return panel.maxX() - screen.minX();
        case DockPosition::right:
            return screen.maxX() - panel.minX();
    }
    return 0;
}

// Into [low, high], the lower bound winning when they cross.
double keepWithin(double value, double low, double high) {
    // std::clamp is undefined when the bounds cross, as they do for a card larger than the screen:
    // 900 wide in a visible range of 0 to 800 gives the bounds 0 and -100, and the result here is
    // 0.
    return std::max(low, std::min(value, high));
}

}  // namespace

std::optional<Rect> DockScrollPlacement::computeDockArea(const std::vector<ScreenArea>& screens,
                                                         DockPosition side, double tileSize,
                                                         bool dockWindowOnScreen,
                                                         const std::vector<Rect>& windowBounds) {
    const auto spot = BarPlacement::dockSpot(screens, side, tileSize);
    if (!spot) return std::nullopt;
    const double mainHeight = screens.front().frame.height;
    const Rect& dockScreen = screens[static_cast<std::size_t>(spot->screenIndex)].frame;
    // The window bounds are y down, so the screen is converted before the two are compared.
    const bool fullScreen = BarVisibility::fullScreenApp(
        windowBounds, BarPlacement::quartzRect(dockScreen, mainHeight));
    const bool dockShowing = (spot->reserved || dockWindowOnScreen) && !fullScreen;
    return DockScrollArea::rect(screens, *spot, dockShowing, mainHeight);
}

std::optional<Rect> DockScrollPlacement::computeCardFrame(const std::vector<ScreenArea>& screens,
                                                          DockPosition side, double tileSize,
                                                          const std::vector<Rect>& panelFrames,
                                                          Size cardSize) {
    const auto spot = BarPlacement::dockSpot(screens, side, tileSize);
    if (!spot) return std::nullopt;
    const ScreenArea& screen = screens[static_cast<std::size_t>(spot->screenIndex)];
    // Starting from the Dock itself means panels can only push the card further out: a thickness
    // of 70 and a panel reaching 110 give 110, or 118 with the gap.
    double depth = spot->thickness;
    for (const Rect& panel : panelFrames) {
        if (intersects(panel, screen.frame)) {
            depth = std::max(depth, reach(panel, screen.frame, spot->side));
        }
    }
    Rect frame = BarPlacement::frame(cardSize, depth + cardGap, spot->side, screen);
    // A tall stack of rows or a small screen would push the card off the screen.
    frame.x = keepWithin(frame.x, screen.visible.minX(), screen.visible.maxX() - frame.width);
    frame.y = keepWithin(frame.y, screen.visible.minY(), screen.visible.maxY() - frame.height);
    return frame;
}

}  // namespace quorvel

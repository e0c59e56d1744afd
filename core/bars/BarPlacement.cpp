/*
 * Works out where the Dock sits and where panels go around it, as plain arithmetic on the
 * rectangles passed in, with no state between calls. dockSpot gives a spot that is either measured
 * from the room a screen gives up or estimated from the tile size, and its reserved flag tells the
 * later steps which of the two they hold. The depth functions turn the spot into a distance from
 * the screen edge, and frame turns that distance into a rectangle.
 */
#include "core/bars/BarPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/bars/BarIconSize.h"
#include "core/bars/DisplayBar.h"

namespace quorvel {

namespace {
constexpr double smallestTile = 16;
constexpr double largestTile = 128;

double clampedTileSize(double tileSize) {
    return std::clamp(saneDockTileSize(tileSize), smallestTile, largestTile);
}
}  // namespace

std::optional<DockSpot> BarPlacement::dockSpot(const std::vector<ScreenArea>& screens,
                                               DockPosition intendedSide, double tileSize) {
    if (screens.empty()) return std::nullopt;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Rect& frame = screens[i].frame;
        const Rect& visible = screens[i].visible;
        // The top edge is the menu bar's, never the Dock's. Ties go to the earlier edge.
        const std::pair<DockPosition, double> insets[] = {
            {DockPosition::bottom, visible.minY() - frame.minY()},
            {DockPosition::left, visible.minX() - frame.minX()},
            {DockPosition::right, frame.maxX() - visible.maxX()},
        };
        std::optional<std::pair<DockPosition, double>> best;
        for (const auto& inset : insets) {
            // Insets of 4 at the bottom and 71 at the left choose the left, as 4 is below the
            // minimum. The strict comparison is what keeps the earlier edge on a tie.
            if (inset.second >= reservedMinimum && (!best || inset.second > best->second)) {
                best = inset;
            }
        }
        // The first screen with a qualifying edge ends the search, even when a later screen has a
        // larger inset.
        if (best) return DockSpot{static_cast<int>(i), best->first, best->second, true};
    }
    return DockSpot{0, intendedSide, estimatedThickness(tileSize), false};
}

double BarPlacement::estimatedThickness(double tileSize) {
    return clampedTileSize(tileSize) + dockPadding;
}

double BarPlacement::dockTileSize(const DockSpot& spot, double preferenceTileSize) {
    // A measured thickness of 71 gives a tile of 48. A reserved inset may be as small as 10, which
    // gives -13, so the clamp is needed here too.
    return clampedTileSize(spot.reserved ? spot.thickness - dockPadding : preferenceTileSize);
}

double BarPlacement::baseDepth(const DockSpot& spot, bool dockOnScreen) {
    // A Dock that is neither reserved nor on screen takes no room, so rows start at 4; with a
    // thickness of 71 they start at 75.
    return gap + (spot.reserved || dockOnScreen ? spot.thickness : 0);
}

std::vector<double> BarPlacement::stackOffsets(const std::vector<double>& depths, double spacing) {
    std::vector<double> offsets;
    offsets.reserve(depths.size());
    double offset = 0;
    for (double depth : depths) {
        offsets.push_back(offset);
        // Depths of 50 and 60 with a spacing of 4 give the offsets 0 and 54; the sum after the
        // last panel is dropped.
        offset += depth + spacing;
    }
    return offsets;
}

Rect BarPlacement::frame(Size size, double depth, DockPosition side, const ScreenArea& screen) {
    const Rect& frame = screen.frame;
    const Rect& visible = screen.visible;
    const double w = size.width;
    const double h = size.height;
    // Centred, but kept `margin` clear of both ends; a panel too long for that starts at the
    // near end instead.
    const auto centred = [](double centre, double lower, double upper) {
        // std::clamp is undefined when its bounds are reversed, so this case comes first. A panel
        // 1000 wide on a 1000 wide screen at 0 has the bounds 8 and -8 and starts at 8.
        return lower > upper ? lower : std::clamp(centre, lower, upper);
    };
    double x = 0;
    double y = 0;
    if (side == DockPosition::bottom) {
        x = centred(frame.midX() - w / 2, frame.minX() + margin, frame.maxX() - margin - w);
        y = frame.minY() + depth;
    } else {
        x = side == DockPosition::left ? frame.minX() + depth : frame.maxX() - depth - w;
        // The centre is that of the whole frame, but the limits come from the visible rectangle,
        // so a tall side panel keeps off the strips reserved at the top and bottom.
        y = centred(frame.midY() - h / 2, visible.minY() + margin, visible.maxY() - margin - h);
    }
    return {std::round(x), std::round(y), w, h};
}

double BarPlacement::availableLength(DockPosition side, const ScreenArea& screen) {
    if (side == DockPosition::bottom) return screen.frame.width - 2 * margin;
    return screen.visible.height - 2 * margin;
}

double BarPlacement::fittingIconSize(double preferred, int count, double available, double spacing,
                                     double fixed) {
    // This also keeps a count of zero out of the division below.
    if (count < 1) return preferred;
    const double gaps = spacing * (count - 1);
    if (preferred * count + gaps + fixed <= available) return preferred;
    // Rounding down keeps the total within the length: 10 icons, 500 available, 16 fixed and gaps
    // of 36 give 44.8, so 44. The minimum of 16 wins over fitting, so a crowded panel can still be
    // longer than `available`.
    return std::max(std::floor((available - fixed - gaps) / count), smallestTile);
}

Rect BarPlacement::quartzRect(const Rect& rect, double mainDisplayHeight) {
    // Flipping y makes the top edge the origin: a rectangle at y 100, 50 high, on a 900 high
    // display lands at 750.
    return {rect.minX(), mainDisplayHeight - rect.maxY(), rect.width, rect.height};
}

bool BarPlacement::dockCanAppear(int displayIndex, DockPosition edge,
                                 const std::optional<DockSpot>& spot, bool separateSpaces) {
    return spot && spot->side == edge && (displayIndex == spot->screenIndex || separateSpaces);
}

double BarPlacement::displayBaseDepth(const DisplayBar& bar, int displayIndex,
                                      const std::optional<DockSpot>& spot, bool separateSpaces,
                                      double dockTileSize) {
    if (!bar.leaveRoomForDock || !dockCanAppear(displayIndex, bar.edge, spot, separateSpaces)) {
        return gap;
    }
    // The measured thickness holds only for the display it was measured on; another display gets
    // the estimate. The spot has a value here because dockCanAppear is false without one.
    if (spot->reserved && spot->screenIndex == displayIndex) return spot->thickness + gap;
    return estimatedThickness(dockTileSize) + gap;
}

Rect BarPlacement::displayBarFrame(Size size, const DisplayBar& bar, int displayIndex,
                                   const ScreenArea& display, const std::optional<DockSpot>& spot,
                                   bool separateSpaces, double dockTileSize, double rowsDepth) {
    const double own = displayBaseDepth(bar, displayIndex, spot, separateSpaces, dockTileSize);
    // The larger depth is taken, not the sum, since both are measured from the same screen edge:
    // 75 and 130 give 130.
    return frame(size, std::max(own, rowsDepth), bar.edge, display);
}

}  // namespace quorvel

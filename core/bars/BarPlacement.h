#pragma once

#include <optional>
#include <vector>

#include "core/bars/DockSpot.h"
#include "core/bars/Rect.h"
#include "core/bars/ScreenArea.h"
#include "core/dock/DockPosition.h"

namespace quorvel {

struct DisplayBar;

// Where the Dock is and where rows, display bars and the scroll card go. Screen rectangles are in
// screen coordinates (points, origin at the bottom-left of the first screen, y up); window bounds
// from the window server are in its own space (origin top-left of the first screen, y down).
// Tile sizes pass through saneDockTileSize first.
namespace BarPlacement {

inline constexpr double reservedMinimum = 10;  // least inset of a visible rect that is the Dock
inline constexpr double dockPadding = 23;      // the Dock's thickness minus its tile size
inline constexpr double gap = 4;               // Dock or screen edge to panel, panel to panel
inline constexpr double margin = 8;            // panel to the ends of the edge it runs along

// The screen whose visible rectangle gives up at least 10 points at the bottom, left or right
// (the largest inset wins; ties in that order), else an estimate on screen 0 at the
// preference's edge. None for no screens.
std::optional<DockSpot> dockSpot(const std::vector<ScreenArea>& screens, DockPosition intendedSide,
                                 double tileSize);
// clamp(tileSize, 16, 128) + 23.
double estimatedThickness(double tileSize);
// The reserved spot's thickness minus 23, else the preference, clamped to 16...128.
double dockTileSize(const DockSpot& spot, double preferenceTileSize);
// Distance from the screen edge at which the first row starts.
double baseDepth(const DockSpot& spot, bool dockOnScreen);
// Each panel's offset from the first panel's start when stacked outwards.
std::vector<double> stackOffsets(const std::vector<double>& depths, double spacing);
// A panel of `size` at `depth` from the `side` edge, centred along it and kept `margin` clear
// of its ends; the origin is rounded to whole points, halves away from zero.
Rect frame(Size size, double depth, DockPosition side, const ScreenArea& screen);
// The length a panel may take along an edge.
double availableLength(DockPosition side, const ScreenArea& screen);
// The preferred icon edge, or the largest whole edge (at least 16) that fits `count` icons.
double fittingIconSize(double preferred, int count, double available, double spacing, double fixed);
// A screen rectangle in window-server coordinates; mainDisplayHeight is the first screen's height.
Rect quartzRect(const Rect& rect, double mainDisplayHeight);

// Whether the Dock can show up at `edge` of display `displayIndex`.
bool dockCanAppear(int displayIndex, DockPosition edge, const std::optional<DockSpot>& spot,
                   bool separateSpaces);
// A display bar's distance from its screen edge when no rows are in the way.
double displayBaseDepth(const DisplayBar& bar, int displayIndex,
                        const std::optional<DockSpot>& spot, bool separateSpaces,
                        double dockTileSize);
// A display bar's frame, beyond its own depth and beyond the rows at that edge (rowsDepth).
Rect displayBarFrame(Size size, const DisplayBar& bar, int displayIndex, const ScreenArea& display,
                     const std::optional<DockSpot>& spot, bool separateSpaces, double dockTileSize,
                     double rowsDepth);

}  // namespace BarPlacement

}  // namespace quorvel

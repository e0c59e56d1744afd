#pragma once

#include <optional>
#include <vector>

#include "core/bars/Rect.h"
#include "core/bars/ScreenArea.h"
#include "core/dock/DockPosition.h"

namespace quorvel {

// Where scrolling over the Dock counts and where its card goes. Screens and panel frames are in
// screen coordinates (origin bottom-left of the primary screen, y up); window bounds and the
// returned area in window-server coordinates (origin top-left, y down).
namespace DockScrollPlacement {

inline constexpr double cardGap = 8;  // the card stands this far beyond the Dock or the rows

// The Dock's band, or none when no screen is known, the Dock shows on none (not reserving room
// and no window of its own on screen), or an app fills the Dock's screen.
std::optional<Rect> computeDockArea(const std::vector<ScreenArea>& screens, DockPosition side,
                                    double tileSize, bool dockWindowOnScreen,
                                    const std::vector<Rect>& windowBounds);

// The card's frame: centred along the Dock's edge, 8 points beyond the Dock or beyond the
// farthest visible panel on the Dock's screen, then kept inside that screen's visible frame. None
// when there is no Dock spot (no screens).
std::optional<Rect> computeCardFrame(const std::vector<ScreenArea>& screens, DockPosition side,
                                     double tileSize, const std::vector<Rect>& panelFrames,
                                     Size cardSize);

}  // namespace DockScrollPlacement

}  // namespace quorvel

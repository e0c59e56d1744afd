#pragma once

#include <optional>
#include <vector>

#include "core/bars/DockSpot.h"
#include "core/bars/Rect.h"
#include "core/bars/ScreenArea.h"

namespace quorvel {

// The band over which scrolling counts as scrolling over the Dock.
namespace DockScrollArea {

// The strip of the Dock's screen frame at the spot's side, as thick as the spot, in window-server
// coordinates (origin top-left of the primary display, y down) like the scroll samples. Whether
// the Dock reserves room does not matter; none while it does not show or for a spot whose screen
// is not in the list.
std::optional<Rect> rect(const std::vector<ScreenArea>& screens, const DockSpot& spot,
                         bool dockShowing, double mainDisplayHeight);
// All four edges inclusive; none contains nothing.
bool contains(const std::optional<Rect>& rect, Point point);

}  // namespace DockScrollArea

}  // namespace quorvel

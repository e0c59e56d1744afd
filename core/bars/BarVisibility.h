#pragma once

#include <vector>

#include "core/bars/DockSpot.h"
#include "core/bars/Rect.h"

namespace quorvel {

struct BarRow;

// Whether the Dock and the rows are showing.
namespace BarVisibility {

// Whether some on-screen window covers the whole display (window-server coordinates): the
// window's bounds inset by 1 point contain the display's rectangle inset by 2 points.
bool fullScreenApp(const std::vector<Rect>& windowBounds, const Rect& displayQuartzRect);
// (The Dock's window is on screen, or the spot is reserved) and no full-screen app.
bool dockShowing(bool windowOnScreen, const DockSpot& spot, bool fullScreenApp);
// Never over a full-screen app; else when the Dock shows or the row does not hide with it.
bool shows(const BarRow& row, bool dockShowing, bool fullScreenApp);

}  // namespace BarVisibility

}  // namespace quorvel

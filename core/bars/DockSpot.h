#pragma once

#include "core/dock/DockPosition.h"

namespace quorvel {

// Where the Dock is: the screen that holds it, its edge and how far it reaches into the screen.
struct DockSpot {
    int screenIndex = 0;  // index in the screen list the spot was found in
    DockPosition side = DockPosition::bottom;
    double thickness = 0;  // points from the screen edge
    // True when found as space taken out of a screen's visible rectangle; false when only
    // estimated from the Dock's preferences (a Dock that hides itself).
    bool reserved = false;
    bool operator==(const DockSpot&) const = default;
};

}  // namespace quorvel

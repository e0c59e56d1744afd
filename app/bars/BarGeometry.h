#pragma once

#include "core/dock/DockPosition.h"

namespace quorvel {

// The geometry one row or display bar lays its tiles out for.
struct BarGeometry {
    DockPosition side = DockPosition::bottom;  // the screen edge the panel runs along
    double dockTileSize = 48;                  // points; icon sizes are relative to it
    double availableLength = 1200;             // points of room along that edge
    bool operator==(const BarGeometry&) const = default;
};

}  // namespace quorvel

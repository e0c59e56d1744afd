#pragma once

#include <QRect>
#include <array>

#include "core/dock/DockPosition.h"

namespace quorvel {

// Where the stand-in Dock's window goes and what strip of the screen it reserves.
struct DockStrip {
    QRect frame;                      // in global coordinates
    std::array<quint32, 12> strut{};  // _NET_WM_STRUT_PARTIAL, measured from the root's edges
    bool reserves = false;            // false when the Dock hides itself: no strut then

    // The thickness across the edge, the same rule by which the application works out the
    // Dock's strip when no Dock window can be seen: clamp(tilesize, 16, 128) + 23.
    static int thickness(double tileSize);
    // A tile size fit for drawing: a non-finite value is the default 48, then 16 to 128.
    static double usableTileSize(double tileSize);

    // `length` is what the tiles need along the edge; it is cut to the screen. `desktop` is the
    // whole root window (every screen), `screen` the primary screen; the results are in the
    // units of these rectangles.
    static DockStrip place(const QRect& desktop, const QRect& screen, DockPosition edge,
                           double tileSize, int length, bool autohide);
};

}  // namespace quorvel

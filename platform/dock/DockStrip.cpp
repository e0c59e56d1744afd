/*
 * Works out where the Dock's window goes on a screen and which space it reserves at the desktop's
 * edge. The tile size fixes the thickness, the thickness and length fix the frame, and the strut
 * is then derived from that frame.
 */
#include "DockStrip.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

double DockStrip::usableTileSize(double tileSize) {
    // Clamping would let NaN through, so it is replaced first; infinity also becomes 48, not 128.
    if (!std::isfinite(tileSize)) tileSize = 48;
    return std::clamp(tileSize, 16.0, 128.0);
}

int DockStrip::thickness(double tileSize) {
    // A tile size of 48 gives 71; the clamp keeps results between 39 and 151.
    return static_cast<int>(std::round(usableTileSize(tileSize))) + 23;
}

DockStrip DockStrip::place(const QRect& desktop, const QRect& screen, DockPosition edge,
                           double tileSize, int length, bool autohide) {
    DockStrip strip;
    const int across = thickness(tileSize);
    const bool horizontal = edge == DockPosition::bottom;
    length = std::clamp(length, 1, horizontal ? screen.width() : screen.height());

    switch (edge) {
        case DockPosition::bottom:
            // Centred along the edge: on a 1920x1080 screen at the origin, length 800 and
            // thickness 71 give x 560 and y 1009.
            strip.frame = QRect(screen.x() + (screen.width() - length) / 2,
                                screen.y() + screen.height() - across, length, across);
            break;
        case DockPosition::left:
            strip.frame =
                QRect(screen.x(), screen.y() + (screen.height() - length) / 2, across, length);
            break;
        case DockPosition::right:
            strip.frame = QRect(screen.x() + screen.width() - across,
                                screen.y() + (screen.height() - length) / 2, across, length);
            break;
    }

    strip.reserves = !autohide;
    if (!strip.reserves) return strip;
    const QRect& f = strip.frame;
    // A negative value would wrap to a huge unsigned one, so it becomes 0.
    const auto u = [](int value) { return static_cast<quint32>(std::max(value, 0)); };
    // Struts are measured from the root window's own edges, whatever screen the Dock is on.
    switch (edge) {
        case DockPosition::left:
            strip.strut[0] = u(f.x() + f.width() - desktop.x());
            strip.strut[4] = u(f.y());
            strip.strut[5] = u(f.y() + f.height() - 1);
            break;
        case DockPosition::right:
            strip.strut[1] = u(desktop.x() + desktop.width() - f.x());
            strip.strut[6] = u(f.y());
            strip.strut[7] = u(f.y() + f.height() - 1);
            break;
        case DockPosition::bottom:
            // Entries 0 to 3 are left, right, top and bottom depths, followed by a start and end
            // pair for each. In the example above the depth is 1080 - 1009 = 71, from 560 to 1359
            // inclusive; on a desktop 1440 high it would be 431.
            strip.strut[3] = u(desktop.y() + desktop.height() - f.y());
            strip.strut[10] = u(f.x());
            strip.strut[11] = u(f.x() + f.width() - 1);
            break;
    }
    return strip;
}

}  // namespace quorvel

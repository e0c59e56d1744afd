#pragma once

#include "core/bars/Rect.h"

namespace quorvel {

// One scroll-wheel event as the scroll-over-the-Dock engine sees it.
struct ScrollSample {
    double deltaY = 0;      // vertical delta (first axis)
    double deltaX = 0;      // horizontal delta (second axis)
    bool precise = false;   // continuous point deltas; false for a notched wheel's lines
    bool momentum = false;  // part of the coasting that follows a flick
    Point location;         // pointer, origin top-left of the primary display, y down
    bool option = false;    // the Option (Alt) key was held
    double time = 0;        // seconds on the caller's monotonic clock

    bool operator==(const ScrollSample&) const = default;

    // Every number is finite; a sample with a NaN or an infinity carries no usable step or place.
    bool isFinite() const;
};

}  // namespace quorvel

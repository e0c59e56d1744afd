#include "core/bars/ScrollStepper.h"

#include <cmath>

namespace quorvel {

int ScrollStepper::feed(double deltaY, double deltaX, bool precise, bool momentum, double time) {
    // Momentum is the device coasting, not the user: it neither steps nor keeps the gathered
    // distance alive.
    if (momentum) return 0;
    if (time - lastEvent_ > idleReset) accumulated_ = 0;
    lastEvent_ = time;
    if (time - lastStep_ < debounce) return 0;

    accumulated_ += std::abs(deltaX) <= std::abs(deltaY) ? deltaY : deltaX;
    const double threshold = precise ? pointsPerStep : linesPerStep;
    if (std::abs(accumulated_) < threshold) return 0;

    const int step = accumulated_ > 0 ? -1 : 1;
    accumulated_ = 0;
    lastStep_ = time;
    return step;
}

}  // namespace quorvel

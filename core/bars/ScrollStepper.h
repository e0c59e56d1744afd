#pragma once

#include <limits>

namespace quorvel {

// Turns a stream of scroll deltas (a notched wheel's lines or a trackpad's points) into single
// steps of -1, 0 or +1: a debounce after each step, and a pause that forgets a partly gathered
// distance. Times are seconds on one monotonic clock of the caller's choosing (the events' own
// timestamps, or a steady clock); the stepper never reads a clock itself.
class ScrollStepper {
public:
    static constexpr double pointsPerStep = 30.0;  // precise deltas needed for one step
    static constexpr double linesPerStep = 1.0;    // line deltas needed for one step

    // After a step, deltas are ignored for `debounce` seconds; after more than `idleReset`
    // seconds without an event the gathered distance starts again from zero.
    ScrollStepper(double debounceSeconds, double idleSeconds)
        : debounce(debounceSeconds), idleReset(idleSeconds) {}

    double debounce;
    double idleReset;

    // One scroll event. A positive gathered distance gives -1 (the previous profile), a negative
    // one +1 (the next). Momentum events give 0 and do not count as activity.
    int feed(double deltaY, double deltaX, bool precise, bool momentum, double time);

private:
    double accumulated_ = 0;
    double lastEvent_ = -std::numeric_limits<double>::infinity();
    double lastStep_ = -std::numeric_limits<double>::infinity();
};

}  // namespace quorvel

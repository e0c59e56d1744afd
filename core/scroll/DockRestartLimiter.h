#pragma once

#include <limits>

namespace quorvel {

// Keeps Dock restarts caused by scrolling at least two seconds apart. Times are seconds on the
// caller's monotonic clock.
struct DockRestartLimiter {
    static constexpr double minimumInterval = 2.0;
    // Accepted a millisecond early, so a timer that fires on the dot is not put off a whole tick.
    static constexpr double slack = 0.001;

    double lastRestart = -std::numeric_limits<double>::infinity();

    bool operator==(const DockRestartLimiter&) const = default;

    // Written as a difference on purpose: `now >= lastRestart + 1.999` rounds differently.
    bool allows(double now) const { return now - lastRestart >= minimumInterval - slack; }
    double nextAllowed() const { return lastRestart + minimumInterval; }
    // The later of the two; a restart reported late never moves it back.
    void record(double now) {
        if (now > lastRestart) lastRestart = now;
    }
};

}  // namespace quorvel

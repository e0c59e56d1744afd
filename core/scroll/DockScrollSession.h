#pragma once

#include <optional>

#include "core/bars/ScrollStepper.h"
#include "core/dock/Uuid.h"
#include "core/scroll/DockRestartLimiter.h"
#include "core/scroll/DockScrollEffect.h"
#include "core/scroll/ScrollSample.h"

namespace quorvel {

struct ProfileLibrary;

// The state machine of scrolling over the Dock: steps move a previewed profile through the
// library, and once the scrolling has rested for `delay` seconds the Dock is switched to it, no
// sooner than two seconds after the last restart. Reads no clock: every call brings its time.
// The library and the profile now in the Dock are passed on every call, never stored.
class DockScrollSession {
public:
    static constexpr double defaultDelay = 0.6;
    static constexpr double cardTimeout = 5.0;  // how long a due switch may wait for the limiter
    static constexpr double slack = 0.001;      // thresholds sit this much below their value

    struct Phase {
        bool previewing = false;
        Uuid target;            // meaningful while previewing
        double lastScroll = 0;  // the last accepted sample; the countdown runs from it
        bool operator==(const Phase&) const = default;

        static Phase idle() { return {}; }
        static Phase preview(const Uuid& target, double lastScroll) {
            return {true, target, lastScroll};
        }
    };

    explicit DockScrollSession(double countdown);

    double delay;
    DockRestartLimiter limiter;

    const Phase& phase() const { return phase_; }
    std::optional<Uuid> target() const;

    // One sample from over the Dock. `current` is the profile now in the Dock, if known; a library
    // of fewer than two profiles never gets as far as the stepper.
    DockScrollEffect scroll(const ScrollSample& sample, const std::optional<Uuid>& current,
                            const ProfileLibrary& library, bool wraps);
    // About thirty times a second while a card shows: ends the countdown.
    DockScrollEffect tick(double now, const std::optional<Uuid>& current);
    // The user dismissed the card.
    DockScrollEffect cancel();
    // The countdown's position, 0...1; 0 while idle or for a delay that is not positive.
    double progress(double now) const;

private:
    Phase phase_;
    ScrollStepper stepper_{0.2, 0.4};
};

}  // namespace quorvel

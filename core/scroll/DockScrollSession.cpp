/*
 * Turns scroll samples and timed ticks into effects, moving between idle and previewing. scroll()
 * opens or moves the preview and restarts the countdown; tick() ends it by switching or hiding, or
 * leaves it waiting for the limiter. The phase returns to idle before a switch or hide is
 * returned, so a preview ends in one such effect at most.
 */
#include "core/scroll/DockScrollSession.h"

#include <algorithm>
#include <cmath>

#include "core/bars/BarProfiles.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

bool ScrollSample::isFinite() const {
    return std::isfinite(deltaY) && std::isfinite(deltaX) && std::isfinite(location.x) &&
           std::isfinite(location.y) && std::isfinite(time);
}

DockScrollSession::DockScrollSession(double countdown) : delay(countdown) {}

std::optional<Uuid> DockScrollSession::target() const {
    if (!phase_.previewing) return std::nullopt;
    return phase_.target;
}

DockScrollEffect DockScrollSession::scroll(const ScrollSample& sample,
                                           const std::optional<Uuid>& current,
                                           const ProfileLibrary& library, bool wraps) {
    if (library.count() < 2) return DockScrollEffect::nothing();
    // Coasting bypasses the stepper, so it neither opens a card nor moves the choice, yet it still
    // holds off the countdown of an open one.
    const int step = sample.momentum ? 0
                                     : stepper_.feed(sample.deltaY, sample.deltaX, sample.precise,
                                                     false, sample.time);
    if (!phase_.previewing) {
        if (step == 0) return DockScrollEffect::nothing();
        const auto next = BarProfiles::stepping(library, current, step, wraps);
        if (!next) return DockScrollEffect::nothing();
        phase_ = Phase::preview(*next, sample.time);
        return DockScrollEffect::preview(*next);
    }
    if (step == 0) {
        // Still scrolling: the countdown starts again from this sample.
        phase_.lastScroll = sample.time;
        return DockScrollEffect::nothing();
    }
    // Steps count from the previewed profile, not the one in the Dock; with nowhere to go the same
    // card is refreshed.
    const Uuid next =
        BarProfiles::stepping(library, phase_.target, step, wraps).value_or(phase_.target);
    phase_ = Phase::preview(next, sample.time);
    return DockScrollEffect::preview(next);
}

DockScrollEffect DockScrollSession::tick(double now, const std::optional<Uuid>& current) {
    if (!phase_.previewing) return DockScrollEffect::nothing();
    const double elapsed = now - phase_.lastScroll;
    if (elapsed < delay - slack) return DockScrollEffect::nothing();
    const Uuid target = phase_.target;
    if (current == target) {
        phase_ = Phase::idle();
        return DockScrollEffect::hide();
    }
    // With a restart at 9.5, the last scroll at 10.0 and a delay of 0.6, the switch is due at
    // 10.599 but waits until 11.499.
    if (limiter.allows(now)) {
        limiter.record(now);
        phase_ = Phase::idle();
        return DockScrollEffect::switchTo(target);
    }
    // Counted from the last scroll, not from when the switch fell due, and tested after the
    // limiter so that a permitted switch wins.
    if (elapsed >= cardTimeout - slack) {
        phase_ = Phase::idle();
        return DockScrollEffect::hide();
    }
    return DockScrollEffect::nothing();
}

DockScrollEffect DockScrollSession::cancel() {
    if (!phase_.previewing) return DockScrollEffect::nothing();
    phase_ = Phase::idle();
    return DockScrollEffect::hide();
}

double DockScrollSession::progress(double now) const {
    if (!phase_.previewing || !(delay > 0)) return 0;
    return std::clamp((now - phase_.lastScroll) / delay, 0.0, 1.0);
}

}  // namespace quorvel

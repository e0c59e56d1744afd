/*
 * Passes scroll samples from the tap through the filters in handle() to the session, and the
 * session's decisions through forward() to the callback. The caller must also drive tick() with
 * times from the same clock as the samples, since only a tick can end a countdown in a switch. The
 * application's state is asked for anew by each call that needs it.
 */
#include "core/scroll/DockScrollEngine.h"

#include "core/bars/BarSettings.h"
#include "core/scroll/DockScrollArea.h"
#include "core/scroll/DockScrollGate.h"

namespace quorvel {

std::shared_ptr<DockScrollEngine> DockScrollEngine::make(std::shared_ptr<ScrollTap> tap,
                                                         ContextSource source) {
    return std::shared_ptr<DockScrollEngine>(
        new DockScrollEngine(std::move(tap), std::move(source)));
}

DockScrollEngine::DockScrollEngine(std::shared_ptr<ScrollTap> tap, ContextSource source)
    : context(std::move(source)), tap_(std::move(tap)) {}

bool DockScrollEngine::update(const BarSettings& settings, bool granted) {
    if (DockScrollGate::tapRuns(settings, granted)) {
        if (tap_->isRunning()) return true;
        // A strong capture would form a cycle from engine to tap to handler and back, keeping all
        // of them alive.
        std::weak_ptr<DockScrollEngine> weak = weak_from_this();
        return tap_->start([weak](const ScrollSample& sample) {
            if (auto engine = weak.lock()) engine->handle(sample);
        });
    }
    if (tap_->isRunning()) tap_->stop();
    if (session_.target()) cancel();
    return false;
}

void DockScrollEngine::handle(const ScrollSample& sample) {
    if (!tap_->isRunning()) return;
    // A sample with a NaN would poison the stepper's running sum until the next pause.
    if (!sample.isFinite()) return;
    const auto ctx = context ? context() : std::nullopt;
    if (!ctx) return;
    if (ctx->requireOption && !sample.option) return;
    if (!DockScrollArea::contains(ctx->area, sample.location)) return;
    // A changed delay takes effect here, so a countdown already running keeps the old one until
    // the next accepted sample.
    session_.delay = ctx->delay;
    forward(session_.scroll(sample, ctx->current, ctx->library, ctx->wraps));
}

void DockScrollEngine::tick(double now) {
    if (!session_.target()) return;
    std::optional<Uuid> current;
    if (context) {
        // Without a context the profile stays unknown, which equals no target, so the session may
        // still switch.
        if (auto ctx = context()) current = ctx->current;
    }
    forward(session_.tick(now, current));
}

void DockScrollEngine::cancel() {
    forward(session_.cancel());
}

void DockScrollEngine::noteRestart(double now) {
    session_.limiter.record(now);
}

void DockScrollEngine::forward(const DockScrollEffect& effect) {
    if (effect.kind != DockScrollEffect::Kind::none && onEffect) onEffect(effect);
}

}  // namespace quorvel

#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/scroll/DockScrollContext.h"
#include "core/scroll/DockScrollEffect.h"
#include "core/scroll/DockScrollSession.h"
#include "core/scroll/ScrollTap.h"

namespace quorvel {

class BarSettings;

// Joins the tap, the session and the application: installs or removes the tap as the setting
// and the permission allow, drops the samples that must not count, feeds the rest to the session
// and hands every effect but `none` to `onEffect`. Main thread only.
//
// Always owned through a shared pointer (see make): the tap's handler holds the engine weakly, so
// a sample that arrives after the engine is gone is dropped.
class DockScrollEngine : public std::enable_shared_from_this<DockScrollEngine> {
public:
    using ContextSource = std::function<std::optional<DockScrollContext>()>;

    static std::shared_ptr<DockScrollEngine> make(std::shared_ptr<ScrollTap> tap,
                                                  ContextSource source);

    DockScrollEngine(const DockScrollEngine&) = delete;
    DockScrollEngine& operator=(const DockScrollEngine&) = delete;

    ContextSource context;
    std::function<void(const DockScrollEffect&)> onEffect = [](const DockScrollEffect&) {};

    const DockScrollSession& session() const { return session_; }
    bool isRunning() const { return tap_->isRunning(); }

    // At launch and after every change of the settings; whether the tap runs afterwards. When the
    // tap must not run it is stopped and an open card is cancelled.
    bool update(const BarSettings& settings, bool granted);
    // The tap's handler.
    void handle(const ScrollSample& sample);
    void tick(double now);
    void cancel();
    // The Dock restarted (any switch or restore); the limiter never moves back.
    void noteRestart(double now);
    double progress(double now) const { return session_.progress(now); }

private:
    DockScrollEngine(std::shared_ptr<ScrollTap> tap, ContextSource source);
    void forward(const DockScrollEffect& effect);

    std::shared_ptr<ScrollTap> tap_;
    DockScrollSession session_{DockScrollSession::defaultDelay};
};

}  // namespace quorvel

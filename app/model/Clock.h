#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel {

// A piece of delayed work; cancelling it before it is due means it never runs.
class ScheduledTask {
public:
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

// The time of day and delayed work on the main thread, injectable so that tests control both.
class Clock {
public:
    using Time = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    virtual Time now() const = 0;
    // Runs `work` once on the main thread after `delay`, unless the task is cancelled first.
    // The work is not tied to the returned handle: dropping the handle does not cancel it.
    virtual std::shared_ptr<ScheduledTask> schedule(std::chrono::milliseconds delay,
                                                    std::function<void()> work) = 0;
};

}  // namespace quorvel

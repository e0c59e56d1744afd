#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/model/Clock.h"

namespace quorvel {

// A clock that moves only when told to; due work runs inside advance(), in due order.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Time start = Time(std::chrono::seconds(1'800'000'000)));

    Time now() const override { return now_; }
    std::shared_ptr<ScheduledTask> schedule(std::chrono::milliseconds delay,
                                            std::function<void()> work) override;

    // Moves the time on, running every piece of work that falls due on the way at its own time.
    void advance(std::chrono::milliseconds by);
    void set(Time time) { now_ = time; }
    // Pieces of work still waiting and not cancelled.
    int pending() const;

private:
    struct Entry {
        Time due;
        std::uint64_t order;
        std::shared_ptr<ScheduledTask> task;
        std::function<void()> work;
    };
    Time now_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace quorvel

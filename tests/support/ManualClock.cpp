/*
 * Time stands still here until a caller moves it: schedule() queues work with a due time, and
 * advance() repeatedly takes out the earliest entry, sets the clock to it and runs it. Cancelled
 * entries stay queued until their time comes.
 */
#include "tests/support/ManualClock.h"

#include <algorithm>

namespace quorvel {

ManualClock::ManualClock(Time start) : now_(start) {}

std::shared_ptr<ScheduledTask> ManualClock::schedule(std::chrono::milliseconds delay,
                                                     std::function<void()> work) {
    auto task = std::make_shared<ScheduledTask>();
    entries_.push_back(Entry{now_ + delay, nextOrder_++, task, std::move(work)});
    return task;
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const Time end = now_ + by;
    for (;;) {
        auto next = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > end) break;
        // Taken out before it runs, as the work may call schedule() and invalidate `next`; what it
        // adds runs in this same call if due by `end`.
        Entry entry = std::move(*next);
        entries_.erase(next);
        // Keeps the clock from going back to an entry that set() has already jumped past.
        now_ = std::max(now_, entry.due);
        if (!entry.task->isCancelled()) entry.work();
    }
    now_ = end;
}

int ManualClock::pending() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return !e.task->isCancelled(); }));
}

}  // namespace quorvel

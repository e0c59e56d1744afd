#pragma once

#include <QObject>

#include "app/model/Clock.h"

namespace quorvel {

// The system clock, with delayed work on single-shot timers of the thread's event loop.
class QtClock : public QObject, public Clock {
    Q_OBJECT

public:
    explicit QtClock(QObject* parent = nullptr);

    Time now() const override;
    // The work dies with this object: a timer that fires after it is gone does nothing.
    std::shared_ptr<ScheduledTask> schedule(std::chrono::milliseconds delay,
                                            std::function<void()> work) override;
};

}  // namespace quorvel

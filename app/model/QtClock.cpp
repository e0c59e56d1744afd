/*
 * Gives each piece of delayed work its own timer, a child of this clock, and returns a handle
 * whose cancellation is looked at when the timer fires.
 */
#include "app/model/QtClock.h"

#include <QTimer>

namespace quorvel {

QtClock::QtClock(QObject* parent) : QObject(parent) {}

Clock::Time QtClock::now() const {
    return std::chrono::system_clock::now();
}

std::shared_ptr<ScheduledTask> QtClock::schedule(std::chrono::milliseconds delay,
                                                 std::function<void()> work) {
    auto task = std::make_shared<ScheduledTask>();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [timer, task, work = std::move(work)] {
        // Deferred, because the timer is still emitting the signal that runs this lambda.
        timer->deleteLater();
        if (!task->isCancelled()) work();
    });
    timer->start(delay);
    return task;
}

}  // namespace quorvel

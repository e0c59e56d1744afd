#include "app/model/ThreadFileWorker.h"

#include <QMetaObject>

namespace quorvel {

ThreadFileWorker::ThreadFileWorker(QObject* parent)
    : QObject(parent), thread_([this] { loop(); }) {}

ThreadFileWorker::~ThreadFileWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ThreadFileWorker::run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(work), std::move(done));
    }
    changed_.notify_all();
}

void ThreadFileWorker::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !working_; });
}

void ThreadFileWorker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Work given before the end still runs: a write must never be dropped.
        if (queue_.empty()) return;
        auto [work, done] = std::move(queue_.front());
        queue_.pop_front();
        working_ = true;
        lock.unlock();
        work();
        // Posted to this object, so a follow-up is dropped once the worker is gone.
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        lock.lock();
        working_ = false;
        changed_.notify_all();
    }
}

}  // namespace quorvel

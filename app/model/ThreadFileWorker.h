#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "app/model/FileWorker.h"

namespace quorvel {

// Runs the file work on a thread of its own, in order, so that the main thread never waits for
// a disk; the follow-ups reach the thread that made the worker through its event loop. Made on
// the main thread; the destructor waits for the work given so far.
class ThreadFileWorker final : public QObject, public FileWorker {
    Q_OBJECT

public:
    explicit ThreadFileWorker(QObject* parent = nullptr);
    ~ThreadFileWorker() override;

    void run(std::function<void()> work, std::function<void()> done) override;
    void wait() override;

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> queue_;
    bool working_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quorvel

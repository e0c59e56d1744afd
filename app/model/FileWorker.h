#pragma once

#include <functional>

namespace quorvel {

// Runs the model's file work (loading and writing the library), one piece at a time in the
// order given, then hands each piece's follow-up to the main thread.
class FileWorker {
public:
    virtual ~FileWorker() = default;
    // Runs `work` (on any thread), then `done` on the main thread. Neither may throw.
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;
    // Returns once every piece of work given so far has run; their follow-ups may still wait
    // for the main thread's event loop.
    virtual void wait() = 0;
};

// Runs each piece at once on the caller's thread, follow-up included.
class ImmediateFileWorker final : public FileWorker {
public:
    void run(std::function<void()> work, std::function<void()> done) override {
        work();
        done();
    }
    void wait() override {}
};

}  // namespace quorvel

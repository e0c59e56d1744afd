#pragma once

#include "core/scroll/ScrollTap.h"

namespace quorvel {

// A tap that tests feed by hand; counts its starts and stops, and can refuse to start.
class MemoryScrollTap : public ScrollTap {
public:
    bool refuse = false;
    int starts = 0;
    int stops = 0;
    Handler handler;

    bool isRunning() const override { return running_; }
    bool start(Handler newHandler) override {
        if (running_) return true;
        if (refuse) return false;
        ++starts;
        handler = std::move(newHandler);
        running_ = true;
        return true;
    }
    void stop() override {
        ++stops;
        running_ = false;
        handler = nullptr;
    }
    // Delivers a sample as the platform would, only while running.
    void send(const ScrollSample& sample) const {
        if (running_ && handler) handler(sample);
    }

private:
    bool running_ = false;
};

}  // namespace quorvel

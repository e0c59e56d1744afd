#pragma once

#include <functional>

#include "core/scroll/ScrollSample.h"

namespace quorvel {

// The listen-only source of scroll events over the whole session, owned by the platform side.
class ScrollTap {
public:
    using Handler = std::function<void(const ScrollSample&)>;

    virtual ~ScrollTap() = default;

    virtual bool isRunning() const = 0;
    // Installs the tap; the handler is called on the main thread for every scroll event while it
    // runs. A running tap keeps the handler it was first started with. False when it could not
    // be installed (no permission, no X server).
    virtual bool start(Handler handler) = 0;
    // Harmless when not running.
    virtual void stop() = 0;
};

}  // namespace quorvel

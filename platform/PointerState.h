#pragma once

#include <memory>

namespace quorvel {

// Whether a mouse button (1 to 3) is held down now, asked of the window system itself: Qt's own
// record of the buttons is stale while a drag runs its nested event loop.
class PointerState {
public:
    virtual ~PointerState() = default;
    virtual bool canRead() const = 0;
    // False when it cannot be read.
    virtual bool anyButtonDown() const = 0;

    // The X server's pointer under the xcb platform, else Qt's record of the buttons.
    static std::unique_ptr<PointerState> forSession();
};

}  // namespace quorvel

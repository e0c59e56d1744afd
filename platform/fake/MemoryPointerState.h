#pragma once

#include "platform/PointerState.h"

namespace quorvel {

// A pointer held in memory, for tests.
class MemoryPointerState : public PointerState {
public:
    void setButtonDown(bool down) { down_ = down; }
    bool canRead() const override { return true; }
    bool anyButtonDown() const override { return down_; }

private:
    bool down_ = false;
};

}  // namespace quorvel

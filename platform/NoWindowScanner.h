#pragma once

#include "platform/WindowScanner.h"

namespace quorvel {

// The window list of a session without X11 (offscreen, Wayland): it cannot be read.
class NoWindowScanner : public WindowScanner {
public:
    bool canScan() const override { return false; }
    std::optional<std::vector<ScannedWindow>> scan() const override { return std::nullopt; }
};

}  // namespace quorvel

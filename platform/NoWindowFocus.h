#pragma once

#include "platform/WindowFocus.h"

namespace quorvel {

// The window focus of a session without a window system to ask: no active window is known and
// nothing can be brought forward or shown again.
class NoWindowFocus final : public WindowFocus {
public:
    bool canReadActiveWindow() const override { return false; }
    std::optional<qint64> activeWindowPid() const override { return std::nullopt; }
    bool canActivate() const override { return false; }
    bool activate(qint64) override { return false; }
    bool canTellHidden() const override { return false; }
    bool isHidden(const std::vector<qint64>&) const override { return false; }
    bool canUnhide() const override { return false; }
    bool unhide(const std::vector<qint64>&) override { return false; }
};

}  // namespace quorvel

#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

namespace quorvel {

// Which process owns the active window, and bringing a process's window forward.
class WindowFocus {
public:
    virtual ~WindowFocus() = default;
    virtual bool canReadActiveWindow() const = 0;
    // The process that owns the active window; nothing when there is none or it is not known.
    virtual std::optional<qint64> activeWindowPid() const = 0;
    virtual bool canActivate() const = 0;
    // Asks for the front-most window of the process to become active; false when the process has
    // no window to activate or the request could not be made.
    virtual bool activate(qint64 pid) = 0;
    virtual bool canTellHidden() const = 0;
    // Whether every window of these processes is hidden (minimised); false when they have none.
    virtual bool isHidden(const std::vector<qint64>& pids) const = 0;
    virtual bool canUnhide() const = 0;
    // Asks for the hidden windows of these processes to be shown again; false when none was
    // hidden or the request could not be made.
    virtual bool unhide(const std::vector<qint64>& pids) = 0;
};

}  // namespace quorvel

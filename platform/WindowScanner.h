#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "core/bars/Rect.h"

namespace quorvel {

// One top-level window that is on screen.
struct ScannedWindow {
    enum class Kind {
        normal,  // an ordinary application window (the window server's layer 0)
        dock,    // typed as a dock or panel
        other,   // menus, tooltips, desktops, notifications and other layers
    };
    Kind kind = Kind::normal;
    // The owning process; none when the window does not say. A window without a known owner is
    // another application's: never this process's and never the Dock's.
    std::optional<qint64> pid;
    bool ownedByDock = false;  // its owner is the process named "Dock"
    // In window-server space: origin at the top-left of the primary screen, y down, points.
    Rect bounds;
    bool operator==(const ScannedWindow&) const = default;
};

// The window system's list of on-screen windows.
class WindowScanner {
public:
    virtual ~WindowScanner() = default;
    virtual bool canScan() const = 0;
    // The on-screen windows, front to back; none when the list cannot be read.
    virtual std::optional<std::vector<ScannedWindow>> scan() const = 0;

    // Called on the main thread when the list may have changed since the last scan, once for
    // a batch of changes; `cameOrWent` when windows may have come or gone.
    using ChangeHandler = std::function<void(bool cameOrWent)>;
    // Whether the scanner calls a change handler: one that does not must be scanned again now
    // and then to see a change.
    virtual bool tellsChanges() const { return false; }
    // Takes the place of an earlier handler; an empty one stops the calls.
    virtual void setChangeHandler(ChangeHandler handler) { Q_UNUSED(handler); }
};

}  // namespace quorvel

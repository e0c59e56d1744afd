#pragma once

#include <QtGlobal>
#include <vector>

#include "core/bars/Rect.h"
#include "platform/WindowScanner.h"

namespace quorvel {

// The on-screen window scan: whether the Dock's window shows (a dock-typed window of the
// process named "Dock"), and the bounds of other applications' ordinary windows, in
// window-server space (origin at the top-left of the primary screen, y down). This process's
// windows and the Dock's never count; a window whose owner is unknown is another
// application's. A list that cannot be read gives no Dock window and no windows.
struct WindowScan {
    bool dockWindowOnScreen = false;
    std::vector<Rect> windowBounds;
    bool operator==(const WindowScan&) const = default;
};

// `ownPid` is this process unless a test says otherwise.
WindowScan scanWindows(const WindowScanner& scanner, qint64 ownPid = -1);

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "platform/WindowFocus.h"

namespace quorvel {

// Window focus on an X11 display, on a connection of its own. The active window is the root's
// _NET_ACTIVE_WINDOW and its owner that window's _NET_WM_PID. Activating sends the window
// manager the _NET_ACTIVE_WINDOW request for the process's top-most window; with no window
// manager running, the window is raised and given the input focus directly (and recorded as the
// active window) so that the two queries agree. A process's windows are hidden when the window
// manager marks them _NET_WM_STATE_HIDDEN or their WM_STATE is Iconic; showing them again is the
// ICCCM map request plus the _NET_ACTIVE_WINDOW request, which needs a window manager.
class X11WindowFocus : public WindowFocus {
public:
    // `display` as in DISPLAY; empty means the DISPLAY of the environment.
    explicit X11WindowFocus(const QByteArray& display = {});
    ~X11WindowFocus() override;
    X11WindowFocus(const X11WindowFocus&) = delete;
    X11WindowFocus& operator=(const X11WindowFocus&) = delete;

    bool isConnected() const;

    bool canReadActiveWindow() const override { return isConnected(); }
    std::optional<qint64> activeWindowPid() const override;
    bool canActivate() const override { return isConnected(); }
    bool activate(qint64 pid) override;
    bool canTellHidden() const override { return isConnected(); }
    bool isHidden(const std::vector<qint64>& pids) const override;
    bool canUnhide() const override { return isConnected() && hasWindowManager(); }
    bool unhide(const std::vector<qint64>& pids) override;

private:
    struct Connection;
    std::vector<quint32> windowsBottomToTop(bool* fromWindowManager) const;
    std::optional<qint64> pidOf(quint32 window) const;
    bool isOrdinaryWindow(quint32 window) const;
    bool isViewable(quint32 window) const;
    bool isIconic(quint32 window) const;
    // The ordinary top-level windows of these processes that are shown or hidden (never-mapped
    // ones left out), bottom to top, each with whether it is hidden.
    std::vector<std::pair<quint32, bool>> clientWindowsOf(const std::vector<qint64>& pids) const;
    bool hasWindowManager() const;
    void discardEvents() const;

    std::unique_ptr<Connection> x_;
};

}  // namespace quorvel

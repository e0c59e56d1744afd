#pragma once

#include <functional>
#include <memory>

#include "platform/ScreenCoordinates.h"
#include "platform/WindowScanner.h"
#include "platform/X11ConnectionOnFirstUse.h"
#include "platform/X11WindowList.h"

namespace quorvel {

// The on-screen windows of an X11 display, followed on a connection of its own: the window
// manager's stacking list when one runs, else the root's children; owner from _NET_WM_PID, kind
// from _NET_WM_WINDOW_TYPE and override-redirect, only viewable windows, bounds translated to
// the root and then into window-server space. A scan reads again only what X events named
// since the last one (one round trip, whatever the count), and nothing when nothing changed.
class X11WindowScanner : public WindowScanner {
public:
    using Coordinates = std::function<ScreenCoordinates()>;

    // `coordinates` gives the primary screen at the time of a scan (default: Qt's).
    explicit X11WindowScanner(const QByteArray& display = {}, Coordinates coordinates = {});
    ~X11WindowScanner() override;

    bool canScan() const override;
    std::optional<std::vector<ScannedWindow>> scan() const override;
    // Changes are told once the first scan has started following the windows.
    bool tellsChanges() const override { return canScan(); }
    void setChangeHandler(ChangeHandler handler) override;

    // The X11 scanner under the xcb platform, else one that cannot read (offscreen, Wayland).
    static std::unique_ptr<WindowScanner> forSession();

    // How many scans asked the X server for anything; for tests.
    int reads() const;

private:
    X11WindowList& list() const;

    X11ConnectionOnFirstUse x_;
    Coordinates coordinates_;
    ChangeHandler changed_;
    mutable std::unique_ptr<X11WindowList> list_;
};

}  // namespace quorvel

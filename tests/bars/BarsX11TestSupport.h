#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <functional>

#include "tests/shell/ShellTestSupport.h"
#include "tests/support/WindowManager.h"

namespace quorvel::test {

// A connection of the test's own to the X server, standing in for other programs.
class XHarness {
public:
    enum class Type { normal, dock };

    XHarness();
    ~XHarness();
    bool ok() const { return ok_; }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }

    // A mapped top-level window owned (by _NET_WM_PID) by `pid`, with a bottom and top strut.
    xcb_window_t window(qint64 pid, const QRect& frame, Type type = Type::normal,
                        uint32_t strutBottom = 0, uint32_t strutTop = 0);
    void unmap(xcb_window_t window);
    void map(xcb_window_t window);
    // Asks for a new frame, as the program itself does (a window manager may place it itself).
    void move(xcb_window_t window, const QRect& frame);
    // Asks the window manager to minimise the window, as a program does (ICCCM WM_CHANGE_STATE).
    void iconify(xcb_window_t window);
    void destroy(xcb_window_t window);
    // The window's frame relative to the root, and whether it is mapped.
    QRect frameOf(xcb_window_t window);
    bool viewable(xcb_window_t window);
    // Waits until the server has carried out every request sent so far.
    void sync();
    // Waits until no window manager runs and removes what a killed one left on the root (its
    // client lists, naming windows whose ids new windows may take again); false if one still runs.
    bool forgetGoneWindowManager();

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    int screen_ = 0;
    xcb_window_t root_ = XCB_NONE;
    bool ok_ = false;
};

// A process named "Dock" that does nothing (a copy of sleep), standing in for the Dock's owner.
class FakeDockProcess {
public:
    ~FakeDockProcess();
    bool start(const QString& folder);
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// Polls `done` (processing events) until it holds or `ms` pass; the default is generous, for a
// loaded machine.
bool waitFor(const std::function<bool()>& done, int ms = 30000);

}  // namespace quorvel::test

#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QByteArray>
#include <QRect>
#include <optional>
#include <vector>

namespace quorvel {

// A connection of our own to the X server with the EWMH atoms, and the batched reads that the
// window list and the Dock's place need: every request of a kind is sent before any reply is
// read, so a read costs one round trip however many windows there are.
class X11Connection {
public:
    // What one top-level window is, as far as the bars care.
    struct Window {
        xcb_window_t id = XCB_NONE;
        std::optional<qint64> pid;  // from _NET_WM_PID; none when not set
        bool typed = false;         // has a _NET_WM_WINDOW_TYPE
        bool dock = false;          // its type is DOCK
        bool normal = false;        // its type is NORMAL or DIALOG, or it has no type
        bool viewable = false;      // mapped, and every ancestor too
        bool overrideRedirect = false;
        std::optional<QRect> rootGeometry;  // pixels, relative to the root; none when unknown
    };

    // `display` as in DISPLAY; empty means the DISPLAY of the environment.
    explicit X11Connection(const QByteArray& display = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isConnected() const;
    xcb_connection_t* connection() const { return connection_; }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }
    const xcb_ewmh_connection_t& ewmh() const { return ewmh_; }
    xcb_window_t root() const { return root_; }
    int screen() const { return screen_; }
    // The root window's size in pixels.
    QRect rootGeometry() const;

    // The window manager's stacking list (bottom to top) when one runs, else the root's
    // children (also bottom to top). `managed` tells which.
    std::vector<xcb_window_t> topLevelWindows(bool* managed = nullptr) const;
    // The facts of each window, in the same order. Only a viewable window that is not
    // override-redirect gets more than its map state: its owner, its type and, with `geometry`,
    // its frame relative to the root (`translate` false: the windows are the root's children,
    // whose positions are the root's already).
    std::vector<Window> read(const std::vector<xcb_window_t>& windows, bool geometry,
                             bool translate = true) const;
    // Reads the errors of requests whose replies were taken without asking for errors.
    void discardEvents() const;

private:
    xcb_connection_t* connection_ = nullptr;
    mutable xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    int screen_ = 0;
    xcb_window_t root_ = XCB_NONE;
};

}  // namespace quorvel

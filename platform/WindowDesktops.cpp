/*
 * Writes a desktop property on a window over the X connection Qt already holds, and does nothing
 * when connection() finds no X11 application.
 */
#include "platform/WindowDesktops.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>

#include "platform/X11Atoms.h"

namespace quorvel::WindowDesktops {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool canPlace() {
    return connection() != nullptr;
}

void putOnEveryDesktop(WId window) {
    xcb_connection_t* x11 = connection();
    if (!x11) return;
    // EWMH reserves this value for all desktops; ordinary desktop numbers count from 0.
    const std::uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(x11, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        X11Atoms::intern(x11, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &everyDesktop);
    // xcb buffers requests and this one has no reply to wait for, so it is pushed out now.
    xcb_flush(x11);
}

}  // namespace quorvel::WindowDesktops

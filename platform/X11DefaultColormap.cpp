#include "platform/X11DefaultColormap.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <cstdint>
#include <cstdlib>

namespace quorvel {

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen whose root is `root`, of the screens this connection has.
const xcb_screen_t* screenOf(xcb_connection_t* x11, xcb_window_t root) {
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x11)); it.rem;
         xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

void useDefaultColormap(xcb_connection_t* x11, xcb_window_t window) {
    const xcb_get_window_attributes_cookie_t attributesAsked =
        xcb_get_window_attributes(x11, window);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(x11, window);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x11, attributesAsked, nullptr);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(x11, geometryAsked, nullptr);
    const xcb_screen_t* screen = geometry ? screenOf(x11, geometry->root) : nullptr;
    // The default colormap belongs to the root's visual: a window of any other visual (a
    // translucent one) would not take it.
    if (attributes && screen && attributes->visual == screen->root_visual &&
        attributes->colormap != screen->default_colormap) {
        const std::uint32_t colormap = screen->default_colormap;
        xcb_change_window_attributes(x11, window, XCB_CW_COLORMAP, &colormap);
        xcb_flush(x11);
    }
    std::free(attributes);
    std::free(geometry);
}

}  // namespace

X11DefaultColormap::X11DefaultColormap(QObject* parent) : QObject(parent) {
    if (connection() && qGuiApp) qGuiApp->installEventFilter(this);
}

X11DefaultColormap::~X11DefaultColormap() = default;

bool X11DefaultColormap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::PlatformSurface) return false;
    if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() !=
        QPlatformSurfaceEvent::SurfaceCreated) {
        return false;
    }
    // Only windows of this process: a foreign window stands for another program's.
    auto* window = qobject_cast<QWindow*>(watched);
    xcb_connection_t* x11 = connection();
    if (window && x11 && window->type() != Qt::ForeignWindow) {
        useDefaultColormap(x11, static_cast<xcb_window_t>(window->winId()));
    }
    return false;
}

}  // namespace quorvel

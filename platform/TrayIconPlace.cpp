/*
 * Finds Qt's icon widget among the application's widgets, asks the X server where that window lies
 * on the root and scales the answer to Qt's units, falling back to the geometry Qt reports when a
 * step gives no answer.
 */
#include "platform/TrayIconPlace.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace quorvel {

namespace {

// The widget Qt shows the icon in on X11 (its own class, not a public one).
QWidget* trayIconWidget() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) return widget;
    }
    return nullptr;
}

std::optional<QPoint> rootPosition(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    if (!reply) return std::nullopt;
    const QPoint at(reply->dst_x, reply->dst_y);
    std::free(reply);
    return at;
}

}  // namespace

QRect trayIconPlace(const QSystemTrayIcon& icon) {
    if (!icon.isVisible()) return {};
    const QRect known = icon.geometry();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    QWidget* widget = x11 ? trayIconWidget() : nullptr;
    // internalWinId() is 0 until the widget has a native window; winId() would create one as a
    // side effect.
    if (!widget || !widget->internalWinId()) return known;
    const std::optional<QPoint> at =
        rootPosition(x11->connection(), static_cast<xcb_window_t>(widget->internalWinId()));
    if (!at) return known;
    const qreal ratio = widget->devicePixelRatioF();
    // X answers in pixels while widget->size() is already in Qt's units, so only the position is
    // divided: 2880 at a ratio of 1.5 becomes 1920.
    return QRect(QPoint(qRound(at->x() / ratio), qRound(at->y() / ratio)), widget->size());
}

}  // namespace quorvel

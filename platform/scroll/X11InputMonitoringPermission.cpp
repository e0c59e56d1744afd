#include "platform/scroll/X11InputMonitoringPermission.h"

#include <QGuiApplication>

#include "platform/scroll/DockScrollTap.h"

namespace quorvel {

X11InputMonitoringPermission::X11InputMonitoringPermission(QByteArray display)
    : display_(std::move(display)) {}

bool X11InputMonitoringPermission::preflight() const {
    // Under Wayland an X connection only sees the X clients, never the Dock or the desktop.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
        return false;
    }
    return DockScrollTap::canInstall(display_);
}

}  // namespace quorvel

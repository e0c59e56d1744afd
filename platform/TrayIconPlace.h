#pragma once

#include <QRect>

class QSystemTrayIcon;

namespace quorvel {

// Where the tray icon is on the screen, in global coordinates; empty when it cannot be told.
// An X11 tray takes the icon's window into its own, and Qt then knows only where the icon sits
// within the tray; the X server is asked for its place on the screen instead.
QRect trayIconPlace(const QSystemTrayIcon& icon);

}  // namespace quorvel

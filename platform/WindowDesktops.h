#pragma once

#include <QtGui/qwindowdefs.h>

namespace quorvel {

// Which virtual desktops a window of this process shows on, as the window manager is told.
namespace WindowDesktops {

// Whether windows can be placed on desktops here: an X11 display.
bool canPlace();
// Asks for `window` to show on every desktop. Set before the window is first mapped, so that the
// window manager takes it; does nothing where windows cannot be placed.
void putOnEveryDesktop(WId window);

}  // namespace WindowDesktops

}  // namespace quorvel

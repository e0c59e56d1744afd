#pragma once

// The windows of a program run as a process of its own, as another program on the X server sees
// them: found by the title the window manager reads (_NET_WM_NAME, through xdotool and xprop),
// given keys as a user gives them (xdotool) and placed as xwininfo reports. A window is its id as
// xdotool writes it.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>

namespace quorvel::test::OutsideWindows {

// The output of a helper program, or an empty text when it fails.
QString output(const QString& program, const QStringList& arguments);
// The visible windows of process `pid`, by title (an untitled window is left out).
std::map<QString, QString> ofProcess(qint64 pid);
// Waits until process `pid` shows a window titled `title` or `timeoutMs` have passed; the
// windows seen last.
std::map<QString, QString> waitForTitle(qint64 pid, const QString& title, int timeoutMs = 8000);
// The keyboard goes to `window`, then `keys` are pressed: once the server gives it the input
// focus, the keys follow the focus change in the window's own event queue.
void press(const QString& window, const QString& keys);
// The window's inside (without the window manager's frame) on the root, in pixels; empty when
// it is unknown.
QRect placeOf(const QString& window);

}  // namespace quorvel::test::OutsideWindows

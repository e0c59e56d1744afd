/*
 * Chooses by Qt's platform name, then by whether the new X11 object connected; failing either test
 * yields the NoWindowFocus object, so callers get no null pointer.
 */
#include "platform/SessionWindowFocus.h"

#include <QGuiApplication>

#include "platform/NoWindowFocus.h"
#include "platform/X11WindowFocus.h"

namespace quorvel {

std::unique_ptr<WindowFocus> makeSessionWindowFocus() {
    if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto x11 = std::make_unique<X11WindowFocus>();
        if (x11->isConnected()) return x11;
    }
    return std::make_unique<NoWindowFocus>();
}

}  // namespace quorvel

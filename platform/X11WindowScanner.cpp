#include "platform/X11WindowScanner.h"

#include <QGuiApplication>

#include "platform/NoWindowScanner.h"
#include "platform/ProcessNames.h"
#include "platform/X11Connection.h"

namespace quorvel {

X11WindowScanner::X11WindowScanner(const QByteArray& display, Coordinates coordinates)
    : x_(display), coordinates_(std::move(coordinates)) {
    if (!coordinates_) coordinates_ = [] { return ScreenCoordinates::current(); };
}

X11WindowScanner::~X11WindowScanner() = default;

bool X11WindowScanner::canScan() const {
    return x_->isConnected();
}

std::optional<std::vector<ScannedWindow>> X11WindowScanner::scan() const {
    if (!canScan()) return std::nullopt;
    bool managed = false;
    const std::vector<xcb_window_t> ids = x_->topLevelWindows(&managed);
    // A window manager's clients sit inside its frames; the root's own children do not.
    const std::vector<X11Connection::Window> facts = x_->read(ids, true, managed);
    const ScreenCoordinates coordinates = coordinates_();
    std::vector<ScannedWindow> windows;
    windows.reserve(facts.size());
    // The lists run bottom to top; the window server's list runs front to back.
    for (auto it = facts.rbegin(); it != facts.rend(); ++it) {
        const X11Connection::Window& fact = *it;
        if (!fact.viewable || !fact.rootGeometry) continue;
        if (fact.rootGeometry->width() <= 0 || fact.rootGeometry->height() <= 0) continue;
        ScannedWindow window;
        if (fact.dock) {
            window.kind = ScannedWindow::Kind::dock;
        } else if (fact.overrideRedirect || !fact.normal) {
            window.kind = ScannedWindow::Kind::other;
        }
        window.pid = fact.pid;
        // Only a dock-typed window can be the Dock's; no need to look at every owner's name.
        window.ownedByDock = fact.dock && fact.pid && ProcessNames::isDock(*fact.pid);
        window.bounds = coordinates.toWindowServer(coordinates.fromPixels(*fact.rootGeometry));
        windows.push_back(window);
    }
    return windows;
}

std::unique_ptr<WindowScanner> X11WindowScanner::forSession() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return std::make_unique<X11WindowScanner>();
    }
    return std::make_unique<NoWindowScanner>();
}

}  // namespace quorvel

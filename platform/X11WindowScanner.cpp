/*
 * Turns the followed X11 window list into scan results, front to back, in window-server
 * coordinates. The first scan creates the list, and later scans let it refresh itself before they
 * filter, classify and convert its entries. A change handler may be set before or after that,
 * since it is kept here and passed on.
 */
#include "platform/X11WindowScanner.h"

#include <QGuiApplication>

#include "platform/NoWindowScanner.h"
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

X11WindowList& X11WindowScanner::list() const {
    // Following starts with the first scan, so that a program that never scans pays nothing.
    if (!list_) {
        list_ = std::make_unique<X11WindowList>(*x_);
        // Hands over a handler that was set before the list existed.
        list_->setChangeHandler(changed_);
    }
    return *list_;
}

void X11WindowScanner::setChangeHandler(ChangeHandler handler) {
    changed_ = std::move(handler);
    if (list_) list_->setChangeHandler(changed_);
}

int X11WindowScanner::reads() const {
    return list_ ? list_->reads() : 0;
}

std::optional<std::vector<ScannedWindow>> X11WindowScanner::scan() const {
    // No value means the screen could not be read; an empty vector means that no window qualified.
    if (!canScan()) return std::nullopt;
    const std::vector<const X11WindowList::Entry*> entries = list().windows();
    // Taken once, so that all windows of one scan are converted against the same screen.
    const ScreenCoordinates coordinates = coordinates_();
    std::vector<ScannedWindow> windows;
    windows.reserve(entries.size());
    // The lists run bottom to top; the window server's list runs front to back.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const X11Connection::Window& fact = (*it)->facts;
        if (!fact.viewable || !fact.rootGeometry) continue;
        if (fact.rootGeometry->width() <= 0 || fact.rootGeometry->height() <= 0) continue;
        ScannedWindow window;
        // The dock type wins even over override-redirect. A window that meets neither test keeps
        // the kind ScannedWindow starts with.
        if (fact.dock) {
            window.kind = ScannedWindow::Kind::dock;
        } else if (fact.overrideRedirect || !fact.normal) {
            window.kind = ScannedWindow::Kind::other;
        }
        window.pid = fact.pid;
        window.ownedByDock = (*it)->ownedByDock;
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

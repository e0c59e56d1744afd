/*
 * Builds the tap, the permission, the controller and the card's window, and connects them through
 * functions that read the desktop anew on each call. from() wraps the screen source and the bar
 * controller into such functions, and the constructor feeds them to the placement calculations.
 * Two answers come out: the area where scrolling counts, in dockArea(), and the frame of the card
 * for its size.
 */
#include "app/scroll/ScrollToSwitch.h"

#include <chrono>

#include "app/bars/BarController.h"
#include "app/bars/BarPanel.h"
#include "app/model/AppModel.h"
#include "app/scroll/DockScrollCardWindow.h"
#include "app/scroll/DockScrollController.h"
#include "core/scroll/DockScrollPlacement.h"
#include "platform/ScreenCoordinates.h"
#include "platform/ScreenSource.h"
#include "platform/scroll/DockScrollTap.h"
#include "platform/scroll/X11InputMonitoringPermission.h"

namespace quorvel {

namespace {

// Seconds of the steady clock, which does not jump when the system time is set. The tap and the
// controller get this same function, so their times can be compared.
double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The Dock's edge and tile size as the live Dock's preferences say.
std::pair<DockPosition, double> dockShape(const AppModel& model) {
    // While there are no preferences of a live Dock, a bottom Dock with tiles of 48 stands in.
    if (!model.current()) return {DockPosition::bottom, 48};
    return {model.current()->position(), model.current()->tileSize()};
}

}  // namespace

// The functions keep references to both services, which must therefore outlive the returned value
// and whatever holds it.
ScrollToSwitch::Surroundings ScrollToSwitch::from(const ScreenSource& screens,
                                                  const BarController& bars) {
    Surroundings s;
    s.screens = [&screens] {
        std::vector<ScreenArea> areas;
        for (const ScreenInfo& screen : screens.screens()) areas.push_back(screen.area);
        return areas;
    };
    s.scanWindows = [&bars] {
        WindowScan scan = bars.scanWindows();
        return std::pair{scan.dockWindowOnScreen, std::move(scan.windowBounds)};
    };
    s.visiblePanels = [&screens, &bars] {
        // Taken once per call, so all panels are converted by the same screen layout.
        const ScreenCoordinates coordinates = screens.coordinates();
        std::vector<Rect> frames;
        for (const BarPanel* panel : bars.visiblePanels()) {
            frames.push_back(coordinates.toScreenSpace(QRectF(panel->geometry())));
        }
        return frames;
    };
    s.toQt = [&screens](const Rect& rect) {
        return ScreenCoordinates::rounded(screens.coordinates().fromScreenSpace(rect));
    };
    s.rootToGlobal = [&screens](double x, double y) {
        const ScreenCoordinates coordinates = screens.coordinates();
        // The point travels as a rectangle of one pixel, from root pixels to Qt's coordinates and
        // on to the window server's, and its origin is the answer. The casts cut fractions: 812.7
        // becomes pixel 812.
        const QRectF global =
            coordinates.fromPixels(QRect(static_cast<int>(x), static_cast<int>(y), 1, 1));
        return coordinates.toWindowServer(global).origin();
    };
    return s;
}

ScrollToSwitch::ScrollToSwitch(AppModel& model, Surroundings surroundings, QObject* parent)
    : QObject(parent), model_(model), surroundings_(std::move(surroundings)) {
    tap_ = std::make_shared<DockScrollTap>(surroundings_.rootToGlobal, &uptime);
    DockScrollController::Services services;
    services.tap = tap_;
    services.permission = std::make_shared<X11InputMonitoringPermission>();
    services.uptime = &uptime;
    services.dockArea = [this] { return dockArea(); };
    controller_ = std::make_unique<DockScrollController>(model_, std::move(services));
    // The card's window needs the controller's state, so the controller is made first without a
    // card and gets it by setCard() below.
    card_ = std::make_shared<DockScrollCardWindow>(
        controller_->state(), model_, [this](QSize size) -> std::optional<QRect> {
            // Read at each placement, so the card follows a Dock that changes its edge or tile
            // size.
            const auto [side, tileSize] = dockShape(model_);
            const auto frame = DockScrollPlacement::computeCardFrame(
                surroundings_.screens(), side, tileSize, surroundings_.visiblePanels(),
                Size{static_cast<double>(size.width()), static_cast<double>(size.height())});
            if (!frame) return std::nullopt;
            return surroundings_.toQt(*frame);
        });
    controller_->setCard(card_);
    DockScrollController::setShared(controller_.get());
}

// Defined here because the header only declares the controller's class, and the unique pointer
// needs the full type to delete it.
ScrollToSwitch::~ScrollToSwitch() = default;

std::optional<Rect> ScrollToSwitch::dockArea() const {
    const auto [side, tileSize] = dockShape(model_);
    // Scans the windows on each call; the controller limits how often by keeping the result for
    // half a second.
    const auto [dockWindow, windows] = surroundings_.scanWindows();
    return DockScrollPlacement::computeDockArea(surroundings_.screens(), side, tileSize, dockWindow,
                                                windows);
}

}  // namespace quorvel

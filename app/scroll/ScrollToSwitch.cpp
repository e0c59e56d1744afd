#include "app/scroll/ScrollToSwitch.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>

#include "app/model/AppModel.h"
#include "app/scroll/DockScrollCardWindow.h"
#include "app/scroll/DockScrollController.h"
#include "core/scroll/DockScrollPlacement.h"
#include "platform/scroll/DockScrollTap.h"
#include "platform/scroll/X11InputMonitoringPermission.h"

namespace quorvel {

namespace {

double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

QRect primaryGeometry() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

Rect fromQt(const QRect& rect, const QRect& primary) {
    return {static_cast<double>(rect.x() - primary.x()),
            static_cast<double>(primary.y() + primary.height() - (rect.y() + rect.height())),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

// The Dock's edge and tile size as the live Dock's preferences say.
std::pair<DockPosition, double> dockShape(const AppModel& model) {
    if (!model.current()) return {DockPosition::bottom, 48};
    return {model.current()->position(), model.current()->tileSize()};
}

}  // namespace

ScrollToSwitch::Surroundings ScrollToSwitch::qtSurroundings() {
    Surroundings s;
    s.screens = [] {
        std::vector<ScreenArea> areas;
        const QRect primary = primaryGeometry();
        QList<QScreen*> screens = QGuiApplication::screens();
        std::stable_partition(screens.begin(), screens.end(), [](const QScreen* screen) {
            return screen == QGuiApplication::primaryScreen();
        });
        for (const QScreen* screen : screens) {
            areas.push_back({fromQt(screen->geometry(), primary),
                             fromQt(screen->availableGeometry(), primary)});
        }
        return areas;
    };
    s.scanWindows = [] { return std::pair<bool, std::vector<Rect>>{false, {}}; };
    s.visiblePanels = [] { return std::vector<Rect>{}; };
    s.toQt = [](const Rect& rect) {
        const QRect primary = primaryGeometry();
        return QRect(static_cast<int>(std::lround(rect.x + primary.x())),
                     static_cast<int>(std::lround(primary.y() + primary.height() - rect.maxY())),
                     static_cast<int>(std::lround(rect.width)),
                     static_cast<int>(std::lround(rect.height)));
    };
    s.rootToGlobal = [](double x, double y) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double ratio = screen ? screen->devicePixelRatio() : 1.0;
        const QRect primary = primaryGeometry();
        return Point{x / ratio - primary.x(), y / ratio - primary.y()};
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
    card_ = std::make_shared<DockScrollCardWindow>(
        controller_->state(), model_, [this](QSize size) -> std::optional<QRect> {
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

ScrollToSwitch::~ScrollToSwitch() = default;

std::optional<Rect> ScrollToSwitch::dockArea() const {
    const auto [side, tileSize] = dockShape(model_);
    const auto [dockWindow, windows] = surroundings_.scanWindows();
    return DockScrollPlacement::computeDockArea(surroundings_.screens(), side, tileSize, dockWindow,
                                                windows);
}

}  // namespace quorvel

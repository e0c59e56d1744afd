#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/bars/Rect.h"
#include "core/bars/ScreenArea.h"

namespace quorvel {

class AppModel;
class BarController;
class DockScrollCardWindow;
class DockScrollController;
class DockScrollTap;
class ScreenSource;

// Scrolling over the Dock put together from the desktop's services: the X11 tap and permission,
// the card's window and the geometry they need. Owned by the application; registers its
// controller as the shared one for its life.
class ScrollToSwitch : public QObject {
    Q_OBJECT

public:
    // What the Dock's surroundings look like now, from the screen and window services.
    struct Surroundings {
        // The screens, primary first, in screen coordinates (origin bottom-left, y up).
        std::function<std::vector<ScreenArea>()> screens;
        // Whether the Dock's own window shows, and the bounds of other apps' ordinary windows
        // (window-server coordinates).
        std::function<std::pair<bool, std::vector<Rect>>()> scanWindows;
        // The frames of the visible rows and bars, in screen coordinates.
        std::function<std::vector<Rect>()> visiblePanels;
        // Screen coordinates to Qt's global ones, and the X root's pixels to window-server points.
        std::function<QRect(const Rect&)> toQt;
        std::function<Point(double, double)> rootToGlobal;
    };

    // The screens and their coordinates from the screen source, the window list and the
    // visible rows and bars from the bar controller.
    static Surroundings from(const ScreenSource& screens, const BarController& bars);

    ScrollToSwitch(AppModel& model, Surroundings surroundings, QObject* parent = nullptr);
    ~ScrollToSwitch() override;

    DockScrollController& controller() const { return *controller_; }

private:
    std::optional<Rect> dockArea() const;

    AppModel& model_;
    Surroundings surroundings_;
    std::shared_ptr<DockScrollTap> tap_;
    std::shared_ptr<DockScrollCardWindow> card_;
    std::unique_ptr<DockScrollController> controller_;
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/bars/BarPanel.h"
#include "app/bars/BarState.h"
#include "app/bars/DisplayReader.h"
#include "app/bars/WindowScan.h"
#include "app/model/CoalescedRefresh.h"
#include "core/bars/ScrollStepper.h"
#include "core/dock/Uuid.h"

class QTimer;
class QWheelEvent;
class QWidget;

namespace quorvel {

class AppModel;
class PointerState;
class ScheduledTask;
class ScreenSource;
class WindowScanner;
class Workspace;

// The rows above the Dock and the bars on other displays: one floating panel per shown row and
// per shown display bar, made and closed as the settings and the screens change, placed beside
// the Dock and hidden over full-screen windows. Main thread only.
//
// While any panel is wanted it ticks four times a second: it forgets a tile drag that ended
// outside every bar, re-reads the Dock every 2 s while a bar mirrors it, and places the panels
// again (which touches no window when nothing moved). Where the window list says when it
// changes, the tick sleeps while nothing it follows can change (no drag under way, no bar
// mirroring the Dock) and wakes for the window list, a drag or the live Dock; running
// applications are then looked for when windows come or go rather than all the time.
class BarController : public QObject {
    Q_OBJECT

public:
    struct Services {
        ScreenSource& screens;
        WindowScanner& windows;
        PointerState& pointer;
        // The running applications, asked for only while panels are shown; none (or a
        // function giving none): no running app is followed.
        std::function<Workspace*()> workspace;
        // Seconds on a monotonic clock, for the scroll steppers; a steady clock when not given.
        std::function<double()> monotonicSeconds;
    };
    // The content of a new panel for a row (`displayBar` false) or a display bar.
    using ContentFactory = std::function<QWidget*(const Uuid& id, bool displayBar)>;

    BarController(AppModel& model, Services services, QObject* parent = nullptr);
    ~BarController() override;

    // The controller the composition root made; it must exist.
    static BarController& shared();
    static void setShared(BarController* controller);

    BarState& state() { return state_; }
    const BarState& state() const { return state_; }
    void setContentFactory(ContentFactory factory) { contentFactory_ = std::move(factory); }

    // Observes the screens and the settings, then synchronises once. A second call does nothing.
    void start();
    bool started() const { return started_; }
    // Reads the connected displays into the state.
    void refreshDisplays();
    // Makes the panels match the settings and the displays (rows in row order, then the display
    // bars in screen order), then places them. Panels still wanted are kept as they are.
    void sync();
    // The panels shown now: rows in row order, then display bars in display order. Their
    // frames (QWidget::geometry()) are in Qt's global coordinates; the screen source's
    // ScreenCoordinates turns them into screen or window-server space.
    std::vector<BarPanel*> visiblePanels() const;
    // A new hidden panel holding `content`, wired to this controller's hover, scroll and resize
    // handling.
    BarPanel* makePanel(const Uuid& id, QWidget* content);
    // Follows every change of the settings with one queued synchronisation.
    void observeSettings();

    // The placement pass: sizes, places, shows and hides every panel.
    void place();
    // One placement pass on the next turn of the event loop, however often asked before.
    void schedulePlace();
    // The on-screen windows, as the placement pass sees them.
    WindowScan scanWindows() const;

    // The activity while panels are wanted.
    void startObserving();
    void stopObserving();
    bool observing() const { return timer_ != nullptr; }
    // Whether the tick runs now; it sleeps while nothing it follows can change.
    bool ticking() const;
    void tick();
    // Re-reads the live Dock for the mirroring bars.
    void refreshDockLayout();
    // Reads the running regular applications into the state.
    void refreshRunningApps();

    // The pointer entered (true) or left a panel: a hover-only row opens at once and closes
    // 0.7 s after the pointer left, unless it came back or a tile drag is under way then.
    void hover(bool entered, const Uuid& panel);
    // A wheel event over a panel: steps the row's or the profile bar's profile.
    void handleScroll(QWheelEvent* event, const Uuid& panel);
    // Shows the previous (-1) or next (+1) profile in a row or a display bar, stored through
    // the model's settings.
    void stepRow(const Uuid& id, int step);
    void stepDisplayBar(const Uuid& id, int step);

    const std::vector<Uuid>& order() const { return order_; }
    const std::vector<Uuid>& displayOrder() const { return displayOrder_; }
    const std::map<Uuid, int>& displayIndex() const { return displayIndex_; }
    BarPanel* panel(const Uuid& id) const;
    // How many frames were set and panels shown or hidden so far.
    int windowUpdates() const { return windowUpdates_; }

signals:
    // After each synchronisation and each placement pass; for tests.
    void synced();
    void placed();

private:
    struct PlacementPass;
    // The placement pass's parts: what it reads once (none when there is nothing to place), the
    // rows stacked outwards from the Dock (the depth beyond the last one, none when no row
    // shows), and the display bars, beyond those rows where they share the Dock's edge.
    std::optional<PlacementPass> beginPass();
    std::optional<double> placeRows(const PlacementPass& pass);
    void placeDisplayBars(const PlacementPass& pass, std::optional<double> rowsDepth);
    QWidget* makeContent(const Uuid& id, bool displayBar) const;
    // Whether a shown display bar mirrors the Dock.
    bool mirroring() const;
    // Whether the tick may stop until something it follows changes.
    bool tickMaySleep() const;
    // Starts the tick again when it sleeps; its first pass comes a tick later.
    void wake();
    // Has the workspace look for launches and quits now and for a few seconds more.
    void lookForApplications();
    void closePanel(const Uuid& id);
    void show(BarPanel* panel);
    void hide(BarPanel* panel);
    void setFrame(BarPanel* panel, const QRect& frame);
    Workspace* workspace() const;
    double now() const;

    AppModel& model_;
    Services services_;
    DisplayReader reader_;
    BarState state_;
    ContentFactory contentFactory_;

    std::map<Uuid, QPointer<BarPanel>> panels_;
    std::vector<Uuid> order_;
    std::vector<Uuid> displayOrder_;
    std::map<Uuid, int> displayIndex_;
    int ticks_ = 0;
    QTimer* timer_ = nullptr;
    QTimer* appsQuiet_ = nullptr;
    std::vector<QMetaObject::Connection> observers_;
    std::map<Uuid, ScrollStepper> steppers_;
    std::map<Uuid, std::shared_ptr<ScheduledTask>> collapses_;
    CoalescedRefresh* placeRequest_ = new CoalescedRefresh(this, [this] { place(); });
    CoalescedRefresh* syncRequest_ = new CoalescedRefresh(this, [this] { sync(); });
    bool observingSettings_ = false;
    bool started_ = false;
    bool resyncing_ = false;
    int windowUpdates_ = 0;
};

}  // namespace quorvel

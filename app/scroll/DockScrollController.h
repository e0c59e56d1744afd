#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/model/CoalescedRefresh.h"
#include "app/model/DockRestartListener.h"
#include "app/scroll/DockScrollState.h"
#include "core/bars/Rect.h"
#include "core/scroll/DockScrollContext.h"
#include "core/scroll/DockScrollEffect.h"

class QTimer;

namespace quorvel {

class AppModel;
class DockScrollCardPresenter;
class DockScrollEngine;
class InputMonitoringPermission;
class ScrollTap;

// Scrolling over the Dock on the application's side: keeps the tap in step with the setting and
// the permission, answers the engine with the model's library and the Dock's band, carries out
// its effects (the card; switches through the model), drives the card's countdown thirty times a
// second while it shows, and runs the permission flow of the Scrolling settings. Main thread only.
class DockScrollController : public QObject, public DockRestartListener {
    Q_OBJECT

public:
    static constexpr double contextLifetime = 0.5;  // seconds the Dock's band is reused
    static constexpr int permissionChecks = 60;

    struct Services {
        std::shared_ptr<ScrollTap> tap;
        std::shared_ptr<InputMonitoringPermission> permission;
        std::function<double()> uptime;  // monotonic seconds, the clock of the samples
        std::shared_ptr<DockScrollCardPresenter> card;
        // The Dock's band in window-server coordinates; none while it does not show.
        std::function<std::optional<Rect>()> dockArea;
        std::chrono::milliseconds pollInterval{1000};
    };

    DockScrollController(AppModel& model, Services services, QObject* parent = nullptr);
    ~DockScrollController() override;

    // The instance the composition root made and registered; it lives until quit.
    static DockScrollController& shared();
    static void setShared(DockScrollController* controller);

    DockScrollState& state() { return state_; }
    // The card, when it could not be handed in at construction (it shows this state).
    void setCard(std::shared_ptr<DockScrollCardPresenter> card);
    bool started() const { return started_; }
    // The engine, once the first sync made it.
    DockScrollEngine* engine() const { return engine_.get(); }

    // At launch, once: follows the settings from now on and installs the tap when it may run.
    void launch();
    // The model switched the Dock or restored a backup. Nothing before the launch.
    void noteDockRestart() override;

    // The Scrolling tab's toggle and the explanation's Continue.
    void turnOn();
    void turnOff();
    void continueTurningOn();

    // Internal steps, public for the tests.
    void sync();
    std::optional<DockScrollContext> context();
    void apply(const DockScrollEffect& effect);
    void tick();

private:
    void observeSettings();
    void makeEngine();
    void showCard();
    void hideCard();
    void setScrollOverDock(bool on);
    void checkPermission();
    void dropDeletedTarget();

    struct Cached {
        std::optional<Rect> area;
        std::optional<Uuid> current;
        double time = 0;
    };

    AppModel& model_;
    Services services_;
    DockScrollState state_;
    std::shared_ptr<DockScrollEngine> engine_;
    QTimer* cardTimer_;
    QTimer* poll_;
    int checksLeft_ = 0;
    std::optional<Cached> cached_;
    bool started_ = false;
    CoalescedRefresh* syncRequest_ = new CoalescedRefresh(this, [this] { sync(); });
};

}  // namespace quorvel

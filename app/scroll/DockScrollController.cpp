/*
 * Turns the setting, the permission and the engine's effects into a card on screen and switches of
 * the profile. sync() makes the engine when needed and hands it the bar settings and the
 * permission; the engine then asks context() for what it scrolls through and reports to apply().
 * The card timer runs from showCard() to hideCard(), and its ticks drive the engine's clock as
 * well as the progress bar. A second timer polls for the permission after it was requested.
 * Settings are followed only after launch().
 */
#include "app/scroll/DockScrollController.h"

#include <QTimer>

#include "app/model/AppModel.h"
#include "app/scroll/DockScrollCardPresenter.h"
#include "core/scroll/DockScrollEngine.h"
#include "core/scroll/DockScrollGate.h"
#include "platform/scroll/InputMonitoringPermission.h"

namespace quorvel {

namespace {

// Not owned. Set by setShared() and cleared when the registered controller is destroyed.
DockScrollController* sharedController = nullptr;

}  // namespace

DockScrollController::DockScrollController(AppModel& model, Services services, QObject* parent)
    : QObject(parent),
      model_(model),
      services_(std::move(services)),
      cardTimer_(new QTimer(this)),
      poll_(new QTimer(this)) {
    // Integer division gives 33 milliseconds, so a little over thirty ticks a second.
    cardTimer_->setInterval(std::chrono::milliseconds(1000 / 30));
    connect(cardTimer_, &QTimer::timeout, this, &DockScrollController::tick);
    poll_->setInterval(services_.pollInterval);
    connect(poll_, &QTimer::timeout, this, &DockScrollController::checkPermission);
    setCard(services_.card);
    connect(&model_, &AppModel::libraryChanged, this, &DockScrollController::dropDeletedTarget);
}

DockScrollController::~DockScrollController() {
    // Another controller may have been registered since; that one stays.
    if (sharedController == this) sharedController = nullptr;
    // The engine is held by shared pointer and its handler captures this controller, so an empty
    // handler takes its place before the controller goes.
    if (engine_) engine_->onEffect = [](const DockScrollEffect&) {};
}

DockScrollController& DockScrollController::shared() {
    Q_ASSERT(sharedController);
    return *sharedController;
}

void DockScrollController::setShared(DockScrollController* controller) {
    sharedController = controller;
}

void DockScrollController::setCard(std::shared_ptr<DockScrollCardPresenter> card) {
    services_.card = std::move(card);
    if (!services_.card) return;
    // The engine is looked up when Esc is pressed, not now: the constructor sets the card before
    // the first sync makes the engine.
    services_.card->setOnCancel([this] {
        if (engine_) engine_->cancel();
    });
}

void DockScrollController::launch() {
    if (started_) return;
    started_ = true;
    observeSettings();
    sync();
}

void DockScrollController::observeSettings() {
    // Every change is followed by one sync; changes made before it runs are covered by it.
    connect(&model_, &AppModel::settingsChanged, syncRequest_, &CoalescedRefresh::request);
}

void DockScrollController::makeEngine() {
    if (engine_) return;
    engine_ = DockScrollEngine::make(services_.tap, [this] { return context(); });
    engine_->onEffect = [this](const DockScrollEffect& effect) { apply(effect); };
}

void DockScrollController::sync() {
    makeEngine();
    bool granted = false;
    // The permission is checked only while the setting is on; with it off, the engine is updated
    // with granted false.
    if (model_.settings().bars.scrollOverDock) {
        granted = services_.permission->preflight();
        if (!granted) {
            // Without the permission the setting itself goes off, and the state keeps the reason
            // for the settings page to show.
            state_.setNeedsPermission(true);
            setScrollOverDock(false);
        }
    }
    engine_->update(model_.settings().bars, granted);
    if (!engine_->isRunning()) {
        hideCard();
    } else if (services_.card) {
        services_.card->prepare();
    }
}

std::optional<DockScrollContext> DockScrollController::context() {
    const double now = services_.uptime();
    // Finding the area can mean a scan of all windows, so it is kept together with the current
    // profile: read at 10.0 seconds, it still answers at 10.4 and is read again at 10.6. The
    // library and the settings are taken fresh on each call.
    if (!cached_ || now - cached_->time > contextLifetime) {
        Cached fresh;
        fresh.area = services_.dockArea ? services_.dockArea() : std::nullopt;
        std::optional<Profile> matching;
        if (model_.current()) matching = model_.profileMatching(*model_.current());
        // The profile that matches the live Dock goes before the one the library calls active,
        // which counts only when nothing matches.
        fresh.current = matching ? std::optional(matching->id) : model_.library().activeID;
        fresh.time = now;
        cached_ = fresh;
    }
    const BarSettings& bars = model_.settings().bars;
    return DockScrollContext{model_.library(),           cached_->current,       bars.scrollWraps,
                             bars.dockScrollNeedsOption, bars.dockScrollDelay(), cached_->area};
}

// A switchTo effect must carry an id, because it is dereferenced without a check; a preview's id
// becomes the state's target.
void DockScrollController::apply(const DockScrollEffect& effect) {
    switch (effect.kind) {
        case DockScrollEffect::Kind::preview:
            state_.setTarget(effect.id);
            // Each preview starts from an empty bar, set before the card shows, so the last
            // countdown is not seen again.
            state_.setProgress(0);
            showCard();
            break;
        case DockScrollEffect::Kind::switchTo:
            // The card goes before the Dock restarts, so it never lingers over the new Dock.
            hideCard();
            model_.switchTo(*effect.id);
            // The cached current profile dates from before the switch; the next context() must
            // read it anew.
            cached_.reset();
            break;
        case DockScrollEffect::Kind::hide:
            hideCard();
            break;
        case DockScrollEffect::Kind::none:
            break;
    }
}

void DockScrollController::showCard() {
    if (services_.card) services_.card->show();
    // Starting a running timer begins its interval again, so notches less than 33 milliseconds
    // apart would keep putting off the tick.
    if (!cardTimer_->isActive()) cardTimer_->start();
}

void DockScrollController::tick() {
    if (!engine_) return;
    const double now = services_.uptime();
    engine_->tick(now);
    // Checked after the engine's tick, since an effect sent during it may have ended the preview
    // through hideCard().
    if (!state_.target()) return;
    state_.setProgress(engine_->progress(now));
    if (services_.card) services_.card->place();
}

void DockScrollController::hideCard() {
    cardTimer_->stop();
    state_.setTarget(std::nullopt);
    state_.setProgress(0);
    if (services_.card) services_.card->hide();
}

void DockScrollController::dropDeletedTarget() {
    // A previewed profile that was deleted (or a library emptied) must not be switched to.
    const auto& target = state_.target();
    if (target && !model_.library().profile(*target) && engine_) engine_->cancel();
}

void DockScrollController::noteDockRestart() {
    if (!started_) return;
    if (engine_) engine_->noteRestart(services_.uptime());
    // The area and the profile read before the restart may no longer hold.
    cached_.reset();
}

void DockScrollController::setScrollOverDock(bool on) {
    model_.editSettings([on](AppSettings& settings) { settings.bars.scrollOverDock = on; });
}

void DockScrollController::turnOn() {
    // With the permission already there the setting goes on at once; otherwise the explanation
    // comes first and continueTurningOn() makes the request.
    switch (DockScrollGate::turnOn(services_.permission->preflight())) {
        case DockScrollGate::TurnOn::enable:
            state_.setNeedsPermission(false);
            setScrollOverDock(true);
            break;
        case DockScrollGate::TurnOn::explainFirst:
            state_.setExplaining(true);
            break;
    }
}

void DockScrollController::turnOff() {
    setScrollOverDock(false);
    state_.setWaiting(false);
    // Without this stop, a permission granted later would switch the setting back on.
    poll_->stop();
}

void DockScrollController::continueTurningOn() {
    state_.setExplaining(false);
    const auto after = DockScrollGate::afterRequest(services_.permission->request());
    state_.setNeedsPermission(!after.enabled);
    if (after.enabled) {
        setScrollOverDock(true);
        return;
    }
    state_.setWaiting(true);
    // Sixty checks at the default interval of one second wait about a minute for the user to grant
    // it.
    checksLeft_ = permissionChecks;
    poll_->start();
}

void DockScrollController::checkPermission() {
    // Counted first but judged last, so a permission found on the final check still turns the
    // setting on.
    --checksLeft_;
    if (services_.permission->preflight()) {
        poll_->stop();
        state_.setWaiting(false);
        state_.setNeedsPermission(false);
        setScrollOverDock(true);
        return;
    }
    // Giving up ends only the waiting; needsPermission stays as continueTurningOn() set it.
    if (checksLeft_ <= 0) {
        poll_->stop();
        state_.setWaiting(false);
    }
}

}  // namespace quorvel

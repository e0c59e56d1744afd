/*
 * Keeps one panel open for each active row and display bar, and keeps them up to date. start()
 * reads the displays and follows screen and settings changes, and each of these leads to sync(),
 * which closes, opens and orders panels to match the settings and then places them. While at least
 * one bar is wanted, a timer runs tick(), which may stop itself when other signals can wake it.
 * timer_ doubles as the mark that observing is on, so startObserving() and stopObserving() can be
 * called repeatedly.
 */
#include "app/bars/BarController.h"

#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/bars/BarPlaceholder.h"
#include "app/model/AppModel.h"
#include "platform/PointerState.h"
#include "platform/ScreenSource.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

constexpr int tickMs = 250;
constexpr int dockRereadTicks = 8;  // 2 s
// A process may start a moment before its first window shows and end a moment after its last
// one goes: the workspace goes on looking this long after windows came or went.
constexpr int appsLookMs = 3000;

// Not owned: whoever calls setShared() keeps the controller alive, and the destructor clears the
// pointer if it still names that controller.
BarController* sharedController = nullptr;

}  // namespace

BarController::BarController(AppModel& model, Services services, QObject* parent)
    : QObject(parent), model_(model), services_(services), reader_(services.screens) {}

BarController::~BarController() {
    if (sharedController == this) sharedController = nullptr;
    // The handler captures this controller and was set for as long as the timer exists, so it must
    // not stay behind in the window list.
    if (timer_) services_.windows.setChangeHandler({});
    // The panels are made without a parent, so Qt does not delete them along with the controller.
    for (auto& [id, panel] : panels_) delete panel.data();
}

BarController& BarController::shared() {
    Q_ASSERT(sharedController);
    return *sharedController;
}

void BarController::setShared(BarController* controller) {
    sharedController = controller;
}

// A second call does nothing, which keeps the screen signal from being connected twice. The
// displays are read before sync(), because that decides from them which display bars are active.
void BarController::start() {
    if (started_) return;
    started_ = true;
    connect(&services_.screens, &ScreenSource::changed, this, [this] {
        refreshDisplays();
        sync();
    });
    refreshDisplays();
    observeSettings();
    sync();
}

void BarController::refreshDisplays() {
    state_.setDisplays(reader_.connectedDisplays());
    state_.setSeparateSpaces(reader_.separateSpaces());
}

void BarController::observeSettings() {
    if (observingSettings_) return;
    observingSettings_ = true;
    // Any number of changes in one turn of the event loop give one synchronisation, once the
    // change is in place.
    connect(&model_, &AppModel::settingsChanged, syncRequest_, &CoalescedRefresh::request);
}

// The factory may decline by answering null; a panel then gets the placeholder, so the result is
// never null.
QWidget* BarController::makeContent(const Uuid& id, bool displayBar) const {
    if (contentFactory_) {
        if (QWidget* content = contentFactory_(id, displayBar)) return content;
    }
    return new BarPlaceholder();
}

// Brings panels_ in line with the settings and displays: panels no longer wanted close, missing
// ones are made, and the rest keep their widgets. It can be run at any time, and with nothing
// changed it opens and closes no panel.
void BarController::sync() {
    const BarSettings& bars = model_.settings().bars;
    const std::vector<BarRow> rows = bars.activeRows();
    const std::vector<ActiveDisplayBar> displayBars = bars.activeDisplayBars(state_.displays());

    std::vector<Uuid> wanted;
    for (const BarRow& row : rows) wanted.push_back(row.id);
    for (const ActiveDisplayBar& shown : displayBars) wanted.push_back(shown.bar.id);

    // Collected first, because closePanel() erases from panels_ and would upset a loop still
    // running over it.
    std::vector<Uuid> gone;
    for (const auto& [id, panel] : panels_) {
        if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) gone.push_back(id);
    }
    for (const Uuid& id : gone) closePanel(id);

    for (const BarRow& row : rows) {
        if (!panels_.contains(row.id))
            panels_[row.id] = makePanel(row.id, makeContent(row.id, false));
    }
    for (const ActiveDisplayBar& shown : displayBars) {
        const Uuid& id = shown.bar.id;
        if (!panels_.contains(id)) panels_[id] = makePanel(id, makeContent(id, true));
    }

    // A row that has stopped being hover-only loses its expanded mark, so it does not come back
    // open if the setting is turned on again.
    std::set<Uuid> expanded = state_.expanded();
    for (const BarRow& row : rows) {
        if (!row.hoverOnly) expanded.erase(row.id);
    }
    state_.setExpanded(std::move(expanded));

    order_.clear();
    for (const BarRow& row : rows) order_.push_back(row.id);
    displayOrder_.clear();
    displayIndex_.clear();
    for (const ActiveDisplayBar& shown : displayBars) {
        displayOrder_.push_back(shown.bar.id);
        displayIndex_[shown.bar.id] = shown.displayIndex;
    }

    // Every panel has been closed by now, so the timer and watchers end too, and there is nothing
    // to place.
    if (wanted.empty()) {
        stopObserving();
        emit synced();
        return;
    }
    startObserving();
    const bool mirrors = std::any_of(displayBars.begin(), displayBars.end(), [](const auto& shown) {
        return shown.bar.mode == DisplayBarMode::mirror;
    });
    // Read before placing, so a mirroring bar does not have to wait for the next periodic read.
    if (mirrors) refreshDockLayout();
    emit synced();
    place();
}

void BarController::closePanel(const Uuid& id) {
    auto found = panels_.find(id);
    if (found == panels_.end()) return;
    // Hidden now, deleted later: the panel may be the one whose event led here.
    if (BarPanel* panel = found->second) {
        panel->hide();
        panel->deleteLater();
        ++windowUpdates_;
    }
    // Everything kept under this identifier goes along with the panel, so if the bar returns later
    // it starts collapsed, with a new stepper and no old geometry.
    panels_.erase(found);
    steppers_.erase(id);
    std::set<Uuid> expanded = state_.expanded();
    expanded.erase(id);
    state_.setExpanded(std::move(expanded));
    std::map<Uuid, BarGeometry> geometry = state_.displayGeometry();
    geometry.erase(id);
    state_.setDisplayGeometry(std::move(geometry));
}

BarPanel* BarController::panel(const Uuid& id) const {
    auto found = panels_.find(id);
    return found == panels_.end() ? nullptr : found->second.data();
}

// Rows come first, then display bars, both in the order of the last sync().
std::vector<BarPanel*> BarController::visiblePanels() const {
    std::vector<BarPanel*> visible;
    for (const std::vector<Uuid>* ids : {&order_, &displayOrder_}) {
        for (const Uuid& id : *ids) {
            BarPanel* shown = panel(id);
            if (shown && shown->isVisible()) visible.push_back(shown);
        }
    }
    return visible;
}

BarPanel* BarController::makePanel(const Uuid& id, QWidget* content) {
    auto* made = new BarPanel(id);
    made->setContent(content);
    // A panel closed earlier waits for deferred deletion and is no longer in panels_, so it may
    // outlive the controller; the callbacks therefore check a guarded pointer.
    QPointer<BarController> self(this);
    made->onResize = [self] {
        if (self) self->schedulePlace();
    };
    made->onHover = [self, id](bool entered) {
        if (self) self->hover(entered, id);
    };
    made->onScroll = [self, id](QWheelEvent* event) {
        if (self) self->handleScroll(event, id);
    };
    return made;
}

void BarController::schedulePlace() {
    placeRequest_->request();
}

void BarController::startObserving() {
    if (timer_) return;
    // The signals connected below tell only of later launches and exits, so what already runs is
    // read once here.
    refreshRunningApps();
    // Decides between two ways of working: with change messages from the window list, application
    // watching and the timer run only when needed; without them, both run all the time.
    const bool followed = services_.windows.tellsChanges();
    if (Workspace* apps = workspace()) {
        observers_.push_back(connect(apps, &Workspace::applicationLaunched, this,
                                     &BarController::refreshRunningApps));
        observers_.push_back(connect(apps, &Workspace::applicationTerminated, this,
                                     &BarController::refreshRunningApps));
        // An application that comes or goes opens or closes windows, so where the window list
        // says so, applications are looked for then instead of all the time.
        if (followed) {
            lookForApplications();
        } else {
            apps->watchApplications(true);
        }
    }
    timer_ = new QTimer(this);
    timer_->setInterval(tickMs);
    connect(timer_, &QTimer::timeout, this, &BarController::tick);
    timer_->start();
    // Nothing would wake a sleeping timer in this case, and tickMaySleep() accordingly answers
    // false.
    if (!followed) return;
    services_.windows.setChangeHandler([this](bool cameOrWent) {
        wake();
        if (cameOrWent) lookForApplications();
    });
    // A drag that starts while the timer sleeps needs the passes again, as its end is noticed by
    // polling the pointer.
    observers_.push_back(connect(&state_, &BarState::draggingChanged, this, &BarController::wake));
    observers_.push_back(connect(&model_, &AppModel::currentChanged, this, &BarController::wake));
}

void BarController::stopObserving() {
    if (!timer_) return;
    timer_->stop();
    // Deferred, because the timer's own tick() may be what led here.
    timer_->deleteLater();
    timer_ = nullptr;
    services_.windows.setChangeHandler({});
    // Connections left in place would double with the next startObserving().
    for (const QMetaObject::Connection& observer : observers_) disconnect(observer);
    observers_.clear();
    if (appsQuiet_) appsQuiet_->stop();
    if (Workspace* apps = workspace()) apps->watchApplications(false);
}

// Each call restarts the single-shot timer, so the watch ends 3 s after the last change: with
// windows changing at 0 s and at 2 s, it ends at 5 s.
void BarController::lookForApplications() {
    Workspace* apps = workspace();
    if (!apps) return;
    apps->watchApplications(true);
    if (!appsQuiet_) {
        appsQuiet_ = new QTimer(this);
        appsQuiet_->setSingleShot(true);
        appsQuiet_->setInterval(appsLookMs);
        connect(appsQuiet_, &QTimer::timeout, this, [this] {
            if (Workspace* watched = workspace()) watched->watchApplications(false);
        });
    }
    appsQuiet_->start();
}

// Looks only at display bars that are shown, but takes their mode from the settings as they are
// now, which may be newer than the last sync().
bool BarController::mirroring() const {
    const BarSettings& bars = model_.settings().bars;
    return std::any_of(displayOrder_.begin(), displayOrder_.end(), [&](const Uuid& id) {
        const std::optional<DisplayBar> bar = bars.displayBar(id);
        return bar && bar->mode == DisplayBarMode::mirror;
    });
}

bool BarController::tickMaySleep() const {
    // A drag's end shows only in the pointer's buttons, and the Dock's preferences only when
    // read again; everything else the pass reads says when it changes.
    return services_.windows.tellsChanges() && !state_.dragging() && !mirroring();
}

bool BarController::ticking() const {
    return timer_ && timer_->isActive();
}

void BarController::wake() {
    if (timer_ && !timer_->isActive()) timer_->start();
}

void BarController::tick() {
    // A drag marked as running, with no drag session open and no button down, is already over, and
    // its mark is cleared. Left set, it would block scrolling and keep hover rows open.
    if (state_.dragging() && !state_.dragSessionOpen() && !services_.pointer.anyButtonDown()) {
        state_.setDragging(std::nullopt);
    }
    ++ticks_;
    // With a pass every 250 ms, each eighth one gives a read every 2 s. Mirroring also keeps the
    // timer from sleeping, so these reads go on.
    if (ticks_ % dockRereadTicks == 0 && mirroring()) refreshDockLayout();
    place();
    // The pass may have synchronised the panels away, timer and all.
    if (timer_ && tickMaySleep()) timer_->stop();
}

void BarController::refreshDockLayout() {
    std::optional<DockLayout> layout;
    // A failed read must not throw out of a timer handler into Qt's event loop, which does not
    // support that.
    try {
        layout = model_.switcher().currentLayout();
    } catch (const std::exception&) {
        // Mirroring bars show no Dock until the next read succeeds.
    }
    state_.setDockLayout(std::move(layout));
}

}  // namespace quorvel

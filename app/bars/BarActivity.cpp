// BarController's activity while panels are shown: the running apps, hover-only rows opening
// and closing, and scrolling on rows and profile bars.
#include <QFileInfo>
#include <QWheelEvent>
#include <chrono>

#include "app/bars/BarController.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "core/bars/BarProfiles.h"
#include "core/dock/Url.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// Grace period before a hover-only row closes after the pointer leaves. Coming back within these
// 700 ms cancels the collapse in hover(), so brushing past the row's edge does not make it
// flicker.
constexpr auto collapseDelay = 700ms;
constexpr double stepperDebounce = 0.2;
constexpr double stepperIdleReset = 0.4;
constexpr double degreesPerNotch = 120;  // Qt's angle delta of one wheel notch, in eighths

std::string standardizedBundlePath(const QString& path) {
    return Url::fromFilePath(path.toStdString(), true).standardizedPath();
}

}  // namespace

Workspace* BarController::workspace() const {
    return services_.workspace ? services_.workspace() : nullptr;
}

// A clock supplied through the services wins, which lets a caller control the time the steppers
// see. Otherwise the steady clock is used, because it does not jump when the wall clock is set;
// its zero point has no meaning, so only differences between two readings count.
double BarController::now() const {
    if (services_.monotonicSeconds) return services_.monotonicSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Builds all three collections first and hands them to the state at the end. When there is no
// workspace, or it cannot list applications, the state is left untouched and the last known lists
// stay.
void BarController::refreshRunningApps() {
    Workspace* apps = workspace();
    if (!apps || !apps->canListRunningApplications()) return;
    std::set<std::string> running;
    std::set<std::string> paths;
    std::vector<RunningApp> list;
    for (const RunningApplication& app : apps->runningApplications()) {
        if (!app.regular || !app.isBundle()) continue;
        RunningApp entry;
        // An application without a bundle identifier still gets into the list and the path set; it
        // is missing only from the identifier set.
        if (!app.bundleIdentifier.isEmpty()) {
            entry.bundleID = app.bundleIdentifier.toStdString();
            running.insert(*entry.bundleID);
        }
        entry.path = standardizedBundlePath(app.bundlePath);
        paths.insert(*entry.path);
        // The fallback drops just the last suffix of the bundle's file name: "Some.Tool.app" gives
        // "Some.Tool".
        entry.name = !app.name.isEmpty()
                         ? app.name.toStdString()
                         : QFileInfo(app.bundlePath).completeBaseName().toStdString();
        list.push_back(std::move(entry));
    }
    // The two sets merge duplicates while the list does not: two running instances of one bundle
    // give one identifier and one path, but two list entries.
    state_.setRunning(std::move(running));
    state_.setRunningPaths(std::move(paths));
    state_.setRunningApps(std::move(list));
}

// Entering opens the row at once, leaving closes it after a delay. Rows that are unknown or not
// hover-only are ignored, and so are display bars, since the identifier is looked up among the
// rows.
void BarController::hover(bool entered, const Uuid& panel) {
    const std::optional<BarRow> row = model_.settings().bars.row(panel);
    if (!row || !row->hoverOnly) return;
    // Both directions drop a pending collapse: entering keeps the row open, and leaving again
    // starts the full delay anew, so a panel has at most one collapse waiting.
    if (auto pending = collapses_.find(panel); pending != collapses_.end()) {
        if (pending->second) pending->second->cancel();
        collapses_.erase(pending);
    }
    if (entered) {
        std::set<Uuid> expanded = state_.expanded();
        expanded.insert(panel);
        state_.setExpanded(std::move(expanded));
        schedulePlace();
        return;
    }
    const std::shared_ptr<Clock> clock = model_.ports().clock;
    // Without a clock nothing can be scheduled, and the row simply stays expanded.
    if (!clock) return;
    // Owned by the controller, not the panel: a synchronisation may close the panel meanwhile.
    QPointer<BarController> self(this);
    collapses_[panel] = clock->schedule(collapseDelay, [self, panel] {
        if (!self) return;
        self->collapses_.erase(panel);
        if (self->state_.dragging()) return;  // a tile drag keeps the row open
        std::set<Uuid> expanded = self->state_.expanded();
        expanded.erase(panel);
        self->state_.setExpanded(std::move(expanded));
        self->schedulePlace();
    });
}

void BarController::handleScroll(QWheelEvent* event, const Uuid& panel) {
    if (!model_.settings().bars.scrollOnBars) return;
    if (state_.dragging()) return;
    // Each panel has its own stepper, so scrolling begun on one bar does not count towards a step
    // on another. try_emplace keeps an existing stepper with what it has gathered; closePanel()
    // discards it.
    auto stepper = steppers_.try_emplace(panel, stepperDebounce, stepperIdleReset).first;
    // A trackpad gives points, a wheel notches.
    const QPoint pixels = event->pixelDelta();
    const bool precise = !pixels.isNull();
    // Wheel deltas become notches, possibly fractions: an angle delta of 120 gives 1, and 30 from
    // a fine-grained wheel gives 0.25. Pixel deltas pass unchanged, and `precise` tells the
    // stepper which unit it gets.
    const double deltaY = precise ? pixels.y() : event->angleDelta().y() / degreesPerNotch;
    const double deltaX = precise ? pixels.x() : event->angleDelta().x() / degreesPerNotch;
    const bool momentum = event->phase() == Qt::ScrollMomentum;
    const int step = stepper->second.feed(deltaY, deltaX, precise, momentum, now());
    if (step == 0) return;
    // sync() fills displayOrder_ with the display bars now shown, so membership tells a display
    // bar from a row.
    if (std::find(displayOrder_.begin(), displayOrder_.end(), panel) != displayOrder_.end()) {
        stepDisplayBar(panel, step);
    } else {
        stepRow(panel, step);
    }
}

// Steps from the profile the row actually shows, as BarProfiles resolves it, and not from the
// stored profileID, so the step starts at what the user sees.
void BarController::stepRow(const Uuid& id, int step) {
    const BarSettings& bars = model_.settings().bars;
    const std::optional<BarRow> row = bars.row(id);
    if (!row) return;
    const std::optional<Profile> shown = BarProfiles::barProfile(model_.library(), *row);
    const std::optional<Uuid> current = shown ? std::optional<Uuid>(shown->id) : std::nullopt;
    const std::optional<Uuid> next =
        BarProfiles::stepping(model_.library(), current, step, bars.scrollWraps);
    // A step that leads nowhere must not edit the settings, as a settings change asks for a
    // synchronisation of all panels.
    if (!next || next == current) return;
    model_.editSettings([&](AppSettings& settings) {
        settings.bars.update(id, [&](BarRow& edited) { edited.profileID = next; });
    });
}

void BarController::stepDisplayBar(const Uuid& id, int step) {
    const BarSettings& bars = model_.settings().bars;
    const std::optional<DisplayBar> bar = bars.displayBar(id);
    // A mirroring bar shows the Dock's apps and has no profile to step through, so scrolling on it
    // changes nothing.
    if (!bar || bar->mode != DisplayBarMode::profile) return;
    const std::optional<Profile> shown = BarProfiles::displayProfile(model_.library(), *bar);
    const std::optional<Uuid> current = shown ? std::optional<Uuid>(shown->id) : std::nullopt;
    const std::optional<Uuid> next =
        BarProfiles::stepping(model_.library(), current, step, bars.scrollWraps);
    if (!next || next == current) return;
    model_.editSettings([&](AppSettings& settings) {
        settings.bars.updateDisplay(id, [&](DisplayBar& edited) { edited.profileID = next; });
    });
}

}  // namespace quorvel

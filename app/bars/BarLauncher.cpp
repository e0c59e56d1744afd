/*
 * Opens, reveals and starts what a tile stands for. open() finds the running app and its path,
 * then either activates the app or goes to launch(), the one place where an application is
 * started. After an activation a delayed check calls launch() too if the app is not in front by
 * then. The workspace is fetched anew for each request and may be null, so it is tested before
 * use. Changes to rows and bars go through the model's settings edit.
 */
#include "app/bars/BarLauncher.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <chrono>

#include "app/bars/BarsLog.h"
#include "app/bars/WindowScan.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/UserDefaults.h"
#include "app/model/WindowOpener.h"
#include "platform/AppBundle.h"
#include "platform/PlatformError.h"
#include "platform/WindowScanner.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

using namespace std::chrono_literals;

constexpr auto followUpDelay = 300ms;

// Brings a bundle path into the same form as a tile URL's standardizedPath(), so that the two can
// be compared as plain strings.
std::string standardized(const QString& path) {
    return Url::fromFilePath(path.toStdString(), true).standardizedPath();
}

QString label(const DockTile& tile) {
    return QString::fromStdString(tile.label);
}

}  // namespace

BarLauncher::BarLauncher(Services services) : services_(std::move(services)) {
    // Filled in once here, so launch() can call it without a test.
    if (!services_.beep) services_.beep = [] { QApplication::beep(); };
}

Workspace* BarLauncher::workspace() const {
    return services_.workspace ? services_.workspace() : nullptr;
}

// The whole list is searched by identifier before any path is compared, so an identifier match
// wins even over an earlier application at the tile's path. An empty identifier counts as none,
// and so does a workspace that can't list applications.
std::optional<RunningApplication> BarLauncher::runningApp(const DockTile& tile) const {
    Workspace* apps = workspace();
    if (!apps || !apps->canListRunningApplications()) return std::nullopt;
    const std::vector<RunningApplication> running = apps->runningApplications();
    if (tile.bundleID && !tile.bundleID->empty()) {
        const QString wanted = QString::fromStdString(*tile.bundleID);
        for (const RunningApplication& app : running) {
            if (app.bundleIdentifier == wanted) return app;
        }
    }
    if (tile.url && tile.url->isFileUrl()) {
        const std::string wanted = tile.url->standardizedPath();
        for (const RunningApplication& app : running) {
            if (app.isBundle() && standardized(app.bundlePath) == wanted) return app;
        }
    }
    return std::nullopt;
}

std::optional<QString> BarLauncher::appPath(
    const DockTile& tile, const std::optional<RunningApplication>& running) const {
    if (running && running->isBundle()) return running->bundlePath;
    const FileLocator& locator = services_.model.locator();
    // A tile whose file is gone falls through to the lookup by identifier, which can still find an
    // app that was moved.
    if (tile.url && tile.url->isFileUrl() && locator.fileExists(*tile.url)) {
        return QString::fromStdString(tile.url->standardizedPath());
    }
    if (tile.bundleID && !tile.bundleID->empty()) {
        if (std::optional<Url> installed = locator.appURL(*tile.bundleID)) {
            return QString::fromStdString(installed->standardizedPath());
        }
    }
    return std::nullopt;
}

void BarLauncher::open(const DockTile& tile) {
    const std::optional<RunningApplication> running = runningApp(tile);
    const std::optional<QString> path = appPath(tile, running);
    Workspace* apps = workspace();
    if (!running || !apps) {
        launch(path, label(tile));
        return;
    }
    // An app that runs without a window on screen is opened rather than activated.
    if (const std::optional<std::vector<ScannedWindow>> windows = services_.windows.scan()) {
        // A scan that gives nothing skips this test and the app is activated; an empty list counts
        // as no window and leads to launch(). Only windows of the normal kind count.
        const bool onScreen = std::any_of(windows->begin(), windows->end(), [&](const auto& w) {
            return w.kind == ScannedWindow::Kind::normal && w.pid == running->pid;
        });
        if (!onScreen) {
            launch(path, label(tile));
            return;
        }
    }
    if (apps->canTellHidden() && apps->canUnhide() && apps->isHidden(*running)) {
        apps->unhide(*running);
    }
    // The result is kept for the log message only; whether the app came forward is judged later by
    // the frontmost process.
    const bool activated = apps->activate(*running);
    const std::shared_ptr<Clock> clock = services_.model.ports().clock;
    if (!clock) return;
    // The follow-up keeps values only: the tile and its widget may be gone by then.
    const qint64 pid = running->pid;
    const QString name = label(tile);
    // The copy still refers to the model and the window scanner, so both must outlive the delay.
    auto launcher = services_;
    clock->schedule(followUpDelay, [launcher, pid, name, path, activated] {
        BarLauncher again(launcher);
        Workspace* later = again.workspace();
        const std::optional<RunningApplication> front =
            later ? later->frontmostApplication() : std::nullopt;
        // No workspace or no frontmost application counts as not forward, so the app is launched
        // then as well.
        if (front && front->pid == pid) return;
        qCInfo(barsLog,
               "activate() didn't bring %s forward (returned %s); opening it with "
               "NSWorkspace",
               qUtf8Printable(name), activated ? "true" : "false");
        again.launch(path, name);
    });
}

void BarLauncher::launch(const std::optional<QString>& path, const QString& name) {
    if (!path) {
        services_.beep();
        return;
    }
    Workspace* apps = workspace();
    const QFileInfo bundle(*path);
    // The path must have a bundle extension and be an existing directory; anything else is logged
    // and not started, without a beep.
    if (!apps || !AppBundle::hasBundleExtension(*path) || !bundle.isDir()) {
        qCWarning(barsLog, "couldn't open %s: %s is not an application bundle",
                  qUtf8Printable(name), qUtf8Printable(*path));
        return;
    }
    try {
        // A failure ends here as a log entry, since launch() also runs from the clock's callback,
        // where no caller could handle it.
        apps->openApplication(*path);
    } catch (const std::exception& error) {
        qCCritical(barsLog, "couldn't open %s: %s", qUtf8Printable(name), error.what());
    }
}

void BarLauncher::openLink(const DockTile& tile) {
    if (!tile.url) return;
    // Strict parsing makes a malformed address invalid instead of having Qt correct it.
    const QUrl url(QString::fromStdString(tile.url->absoluteString()), QUrl::StrictMode);
    Workspace* apps = workspace();
    if (!url.isValid() || !apps || !apps->canOpenUrls()) return;
    if (!apps->openUrl(url)) {
        qCWarning(barsLog) << "couldn't open" << url.toDisplayString();
    }
}

void BarLauncher::reveal(const DockTile& tile) {
    std::optional<QString> path;
    if (tile.kind != DockTile::Kind::app) {
        if (tile.url && tile.url->isFileUrl()) {
            path = QString::fromStdString(tile.url->standardizedPath());
        }
    } else {
        // No running app is passed, so the path comes from the tile's own file or its identifier.
        path = appPath(tile, std::nullopt);
    }
    Workspace* apps = workspace();
    if (!path || !apps || !apps->canReveal()) return;
    apps->revealFile(*path);
}

void BarLauncher::openSettings(const QString& tab) {
    if (services_.storeTab) {
        services_.storeTab(tab);
    } else {
        QSettings defaults = UserDefaults::open();
        defaults.setValue(QStringLiteral("settingsTab"), tab);
        UserDefaults::write(defaults);
    }
    if (const auto& opener = services_.model.ports().windowOpener) {
        opener->openWindow(QStringLiteral("settings"));
    }
}

void BarLauncher::editRow(const Uuid& id, const std::function<void(BarRow&)>& edit) {
    services_.model.editSettings([&](AppSettings& settings) { settings.bars.update(id, edit); });
}

void BarLauncher::editDisplayBar(const Uuid& id, const std::function<void(DisplayBar&)>& edit) {
    services_.model.editSettings(
        [&](AppSettings& settings) { settings.bars.updateDisplay(id, edit); });
}

}  // namespace quorvel

/*
 * Keeps a list of running applications and compares it with a fresh reading of the process table
 * to work out launches and quits. The timer, watchApplications() and openApplication() all go
 * through refresh(), so the list and the signals stay in step. Questions about windows go to the
 * WindowFocus, which is held by reference and must outlive this object; they are asked with
 * process ids gathered by walking up or down the process tree.
 */
#include "platform/SystemWorkspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>

#include "platform/AppBundle.h"
#include "platform/PlatformError.h"

namespace quorvel {

namespace {

bool hasDesktop() {
    return qGuiApp && QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

QString canonical(const QString& path) {
    // canonicalFilePath() resolves symbolic links but is empty for a path that does not exist; the
    // cleaned path then still allows a comparison.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

bool sameApp(const RunningApplication& a, const RunningApplication& b) {
    // The system reuses process ids, so the id alone is not enough. If pid 500 ran one bundle at
    // the last look and runs another now, this counts as one quit and one launch.
    return a.pid == b.pid && a.bundlePath == b.bundlePath;
}

}  // namespace

SystemWorkspace::SystemWorkspace(WindowFocus& focus, QObject* parent)
    : SystemWorkspace(focus, Options{}, parent) {}

SystemWorkspace::SystemWorkspace(WindowFocus& focus, Options options, QObject* parent)
    : Workspace(parent),
      focus_(focus),
      options_(std::move(options)),
      processes_(options_.procRoot) {
    // Lets the signals carry this type through queued connections as well.
    qRegisterMetaType<RunningApplication>();
    // Applications already running at this point form the starting list and are not reported as
    // launches.
    running_ = processes_.runningApplications();
    connect(&poll_, &QTimer::timeout, this, &SystemWorkspace::refresh);
    if (options_.pollIntervalMs > 0) poll_.start(options_.pollIntervalMs);
}

void SystemWorkspace::refresh() {
    std::vector<RunningApplication> now = processes_.runningApplications();
    std::vector<RunningApplication> launched;
    std::vector<RunningApplication> ended;
    for (const RunningApplication& app : now) {
        auto same = [&](const RunningApplication& other) { return sameApp(app, other); };
        if (std::none_of(running_.begin(), running_.end(), same)) launched.push_back(app);
    }
    for (const RunningApplication& app : running_) {
        auto same = [&](const RunningApplication& other) { return sameApp(app, other); };
        if (std::none_of(now.begin(), now.end(), same)) ended.push_back(app);
    }
    // Listeners read the new list, so it is in place before anyone is told.
    running_ = std::move(now);
    // Quits go out before launches, so when a process id has been reused, listeners drop the old
    // application before they hear of the new one.
    for (const RunningApplication& app : ended) emit applicationTerminated(app);
    for (const RunningApplication& app : launched) emit applicationLaunched(app);
}

void SystemWorkspace::watchApplications(bool on) {
    if (!on) {
        // With a positive interval the constructor started the timer for good, so turning watching
        // off leaves it running. Only a timer started by watching is stopped.
        if (options_.pollIntervalMs <= 0) poll_.stop();
        return;
    }
    if (poll_.isActive()) return;
    // Catches up on what changed since the last look, so the watcher does not wait a full interval
    // for it.
    refresh();
    poll_.start(options_.pollIntervalMs > 0 ? options_.pollIntervalMs : 1000);
}

bool SystemWorkspace::canListRunningApplications() const {
    return processes_.canRead();
}

bool SystemWorkspace::canTellFrontmost() const {
    return focus_.canReadActiveWindow();
}

std::optional<RunningApplication> SystemWorkspace::applicationOf(qint64 pid) const {
    // A window may belong to a program the application started (its executable a script that
    // runs another program); such a window counts as the application's.
    qint64 current = pid;
    // Climbs from the window's process towards init until it meets a bundle. If pid 900 is a plain
    // program started by 850, and 850 runs from a bundle, the answer is 850. The limit of 16 steps
    // ends the climb even if the parent links change while they are read.
    for (int depth = 0; depth < 16 && current > 1; ++depth) {
        auto process = processes_.process(current);
        if (!process) break;
        if (process->isBundle()) return process;
        current = processes_.parentOf(current);
    }
    // No ancestor is a bundle, so the window's own process is the answer, or a record with just
    // the pid if that process cannot be read.
    auto process = processes_.process(pid);
    if (process) return process;
    RunningApplication unknown;
    unknown.pid = pid;
    return unknown;
}

std::optional<RunningApplication> SystemWorkspace::frontmostApplication() const {
    auto pid = focus_.activeWindowPid();
    if (!pid) return std::nullopt;
    return applicationOf(*pid);
}

bool SystemWorkspace::canActivate() const {
    return focus_.canActivate();
}

bool SystemWorkspace::activate(const RunningApplication& app) {
    // The application's own process is tried first, then those it started; the first success ends
    // the search.
    for (qint64 pid : processesOf(app)) {
        if (focus_.activate(pid)) return true;
    }
    return false;
}

std::vector<qint64> SystemWorkspace::processesOf(const RunningApplication& app) const {
    // A pid of 0 or less names no single process. The empty list makes isHidden() and unhide()
    // return false without asking the WindowFocus.
    if (app.pid <= 0) return {};
    std::vector<qint64> pids{app.pid};
    for (qint64 child : processes_.descendants(app.pid)) pids.push_back(child);
    return pids;
}

bool SystemWorkspace::canTellHidden() const {
    return focus_.canTellHidden();
}

bool SystemWorkspace::isHidden(const RunningApplication& app) const {
    const std::vector<qint64> pids = processesOf(app);
    return !pids.empty() && focus_.isHidden(pids);
}

bool SystemWorkspace::canUnhide() const {
    return focus_.canUnhide();
}

bool SystemWorkspace::unhide(const RunningApplication& app) {
    const std::vector<qint64> pids = processesOf(app);
    return !pids.empty() && focus_.unhide(pids);
}

Workspace::Opened SystemWorkspace::openApplication(const QString& bundlePath,
                                                   const QStringList& arguments) {
    // An unreadable bundle throws here, before any process is started or activated.
    const AppBundle bundle = AppBundle::read(bundlePath);
    // The list can be a whole poll interval old, or older without polling. A stale one could miss
    // a running copy and start a second, or match one that has quit.
    refresh();
    const QString wanted = canonical(bundle.path);
    for (const RunningApplication& app : running_) {
        const bool sameIdentifier =
            !bundle.bundleIdentifier.isEmpty() &&
            app.bundleIdentifier.compare(bundle.bundleIdentifier, Qt::CaseInsensitive) == 0;
        // Either match is enough: the same folder reached through another path, or the same
        // identifier in another folder. A bundle without an identifier is matched by path alone.
        if (canonical(app.bundlePath) != wanted && !sameIdentifier) continue;
        const bool activated = activate(app);
        // A running application that cannot be brought to the front is still not started again;
        // the caller learns the difference from the result.
        return {activated ? Opened::How::activated : Opened::How::alreadyRunning, app.pid};
    }

    const QString program = bundle.executablePath();
    const QFileInfo programInfo(program);
    if (program.isEmpty() || !programInfo.isFile() || !programInfo.isExecutable()) {
        throw PlatformError(PlatformError::Kind::missingExecutable, bundle.path, program);
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QDir::homePath(), &pid) || pid <= 0) {
        throw PlatformError(PlatformError::Kind::launchFailed, bundle.path, program);
    }
    // Looks again at once so that listeners can hear of the launch without waiting for the timer.
    refresh();
    return {Opened::How::launched, pid};
}

bool SystemWorkspace::canOpenUrls() const {
    return options_.openUrl || hasDesktop();
}

bool SystemWorkspace::openUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    if (options_.openUrl) return options_.openUrl(url);
    if (!hasDesktop()) return false;
    return QDesktopServices::openUrl(url);
}

bool SystemWorkspace::canReveal() const {
    // One way is enough, because revealFile() opens the containing folder when the file cannot be
    // shown selected.
    return canOpenUrls() || options_.showItem || QDBusConnection::sessionBus().isConnected();
}

bool SystemWorkspace::revealFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return false;
    const QString file = info.absoluteFilePath();
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
    // Runs when the file manager has answered, which may be after revealFile() has returned. The
    // true returned below therefore means that the file exists and the request was made, not that
    // anything was shown.
    auto done = [this, folder](bool shown) {
        if (!shown) openUrl(folder);
    };
    if (options_.showItem) {
        options_.showItem(file, done);
    } else {
        showItemOverDBus(file, done);
    }
    return true;
}

void SystemWorkspace::showItemOverDBus(const QString& path, std::function<void(bool)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // The call does not block. After 5 seconds without a reply it finishes with an error, which
    // leads to the folder fallback just as a missing file manager does.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    // With this object as the context, the callback is dropped if the workspace is destroyed
    // first. That matters because done uses the workspace.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)]() {
        done(!watcher->isError());
        // The watcher is still emitting its signal here, so it must not be deleted directly.
        watcher->deleteLater();
    });
}

}  // namespace quorvel

/*
 * Simulates running applications with a list of processes, a frontmost id and sets of windowless
 * and hidden ids. openApplication() resolves the path to a bundle, then either activates a
 * matching process or records a launch and starts one through launch(). Launches and quits are
 * signalled after the list is updated, so a listener already sees the new state.
 */
#include "platform/fake/MemoryWorkspace.h"

#include <QDir>
#include <QFileInfo>

#include "platform/PlatformError.h"

namespace quorvel {

MemoryWorkspace::MemoryWorkspace(QObject* parent) : Workspace(parent) {
    qRegisterMetaType<RunningApplication>();
}

void MemoryWorkspace::install(const AppBundle& bundle) {
    installed_.insert(QDir::cleanPath(bundle.path), bundle);
}

AppBundle MemoryWorkspace::bundleAt(const QString& path) const {
    // Paths are cleaned here as in install(), so "/a/b/" finds a bundle installed as "/a/b".
    auto found = installed_.constFind(QDir::cleanPath(path));
    if (found != installed_.constEnd()) return *found;
    return AppBundle::read(path);
}

RunningApplication MemoryWorkspace::launch(const AppBundle& bundle) {
    RunningApplication app;
    app.pid = nextPid_++;
    app.bundlePath = bundle.path;
    app.bundleIdentifier = bundle.bundleIdentifier;
    app.name = bundle.name;
    app.executablePath = bundle.executablePath();
    app.regular = bundle.regular;
    running_.push_back(app);
    emit applicationLaunched(app);
    return app;
}

void MemoryWorkspace::terminate(qint64 pid) {
    for (auto it = running_.begin(); it != running_.end(); ++it) {
        if (it->pid != pid) continue;
        // Copied before the erase, which destroys the element the signal still has to describe.
        const RunningApplication app = *it;
        running_.erase(it);
        windowless_.remove(pid);
        if (frontmost_ == pid) frontmost_.reset();
        emit applicationTerminated(app);
        return;
    }
}

void MemoryWorkspace::setHidden(qint64 pid, bool hidden) {
    if (hidden) {
        hidden_.insert(pid);
    } else {
        hidden_.remove(pid);
    }
}

bool MemoryWorkspace::unhide(const RunningApplication& app) {
    // Every request is logged; the result is true only if the process was marked hidden.
    unhidden_.push_back(app.pid);
    return hidden_.remove(app.pid);
}

void MemoryWorkspace::setHasWindow(qint64 pid, bool hasWindow) {
    if (hasWindow) {
        windowless_.remove(pid);
    } else {
        windowless_.insert(pid);
        // A process that loses its window cannot stay frontmost, in line with activate(), which
        // refuses windowless ones.
        if (frontmost_ == pid) frontmost_.reset();
    }
}

std::optional<RunningApplication> MemoryWorkspace::frontmostApplication() const {
    if (!available_ || !frontmost_) return std::nullopt;
    for (const RunningApplication& app : running_) {
        if (app.pid == *frontmost_) return app;
    }
    // A frontmost process outside the running list is reported with its id filled in and nothing
    // else taken from the list.
    RunningApplication other;
    other.pid = *frontmost_;
    return other;
}

bool MemoryWorkspace::activate(const RunningApplication& app) {
    activations_.push_back(app.pid);
    // A preset result is returned as is, without moving the frontmost process.
    if (activateResult_) return *activateResult_;
    if (!available_) return false;
    for (const RunningApplication& running : running_) {
        if (running.pid != app.pid) continue;
        if (windowless_.contains(app.pid)) return false;
        frontmost_ = app.pid;
        return true;
    }
    return false;
}

Workspace::Opened MemoryWorkspace::openApplication(const QString& bundlePath,
                                                   const QStringList& arguments) {
    const AppBundle bundle = bundleAt(bundlePath);
    for (const RunningApplication& app : running_) {
        // The same path or the same non-empty identifier counts as the same application, so a copy
        // in another folder does not start twice.
        const bool sameIdentifier =
            !bundle.bundleIdentifier.isEmpty() &&
            app.bundleIdentifier.compare(bundle.bundleIdentifier, Qt::CaseInsensitive) == 0;
        if (QDir::cleanPath(app.bundlePath) != QDir::cleanPath(bundle.path) && !sameIdentifier) {
            continue;
        }
        return {activate(app) ? Opened::How::activated : Opened::How::alreadyRunning, app.pid};
    }
    // Checked after the running list: an application already running is answered with
    // alreadyRunning or activated, not an exception.
    if (!available_) {
        throw PlatformError(PlatformError::Kind::notAvailable, bundle.path, {});
    }
    if (bundle.executable.isEmpty()) {
        throw PlatformError(PlatformError::Kind::missingExecutable, bundle.path, {});
    }
    launches_.push_back({bundle.path, arguments});
    const RunningApplication app = launch(bundle);
    // launch() alone leaves the frontmost process as it was; opening an application also brings it
    // to the front.
    frontmost_ = app.pid;
    return {Opened::How::launched, app.pid};
}

bool MemoryWorkspace::openUrl(const QUrl& url) {
    // Refused URLs are not recorded, whereas one that fails through openUrlResult_ is.
    if (!available_ || !url.isValid()) return false;
    openedUrls_.push_back(url);
    return openUrlResult_;
}

bool MemoryWorkspace::revealFile(const QString& path) {
    if (!available_ || path.isEmpty()) return false;
    revealed_.push_back(path);
    return true;
}

}  // namespace quorvel

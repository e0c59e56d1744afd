#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

#include "platform/RunningApplication.h"

namespace quorvel {

// The desktop's workspace: running applications, the front-most one, and opening applications,
// files and links. Each action comes with a "can this work here?" query; an action that cannot
// work does nothing and reports so.
class Workspace : public QObject {
    Q_OBJECT

public:
    // What opening an application did.
    struct Opened {
        enum class How {
            launched,        // a new process was started
            activated,       // it already ran and its window was brought forward
            alreadyRunning,  // it already ran but had no window to bring forward
        };
        How how = How::launched;
        qint64 pid = 0;
        bool operator==(const Opened&) const = default;
    };

    using QObject::QObject;

    virtual bool canListRunningApplications() const = 0;
    // Applications as of the latest look, in the order they were started.
    virtual std::vector<RunningApplication> runningApplications() const = 0;

    // Watching on: launches and quits are noticed (and signalled) as they happen; off: only
    // when the list is asked for. Signals fire only for a real change.
    virtual void watchApplications(bool on) { Q_UNUSED(on); }

    virtual bool canTellFrontmost() const = 0;
    // The owner of the active window; nothing when there is none or it cannot be told.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    virtual bool canActivate() const = 0;
    virtual bool activate(const RunningApplication& app) = 0;
    // Whether every window of the application is hidden (minimised), and showing them again.
    // A desktop that cannot tell says not hidden; one that cannot show them again says false.
    virtual bool canTellHidden() const { return false; }
    virtual bool isHidden(const RunningApplication& app) const {
        Q_UNUSED(app);
        return false;
    }
    virtual bool canUnhide() const { return false; }
    virtual bool unhide(const RunningApplication& app) {
        Q_UNUSED(app);
        return false;
    }

    virtual bool canOpenApplications() const = 0;
    // Starts the bundle's executable with `arguments`, never through a shell; when the bundle
    // (the same folder, or an app with its identifier) already runs, activates it instead.
    // Throws PlatformError when the bundle cannot be read or its program cannot be started.
    virtual Opened openApplication(const QString& bundlePath,
                                   const QStringList& arguments = {}) = 0;

    virtual bool canOpenUrls() const = 0;
    // Hands a file or a link to the desktop's default application for it.
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    virtual bool canReveal() const = 0;
    // Shows the file selected in the file manager, else opens its folder. False when there is
    // nothing at the path.
    virtual bool revealFile(const QString& path) = 0;

signals:
    void applicationLaunched(const quorvel::RunningApplication& app);
    void applicationTerminated(const quorvel::RunningApplication& app);
};

}  // namespace quorvel

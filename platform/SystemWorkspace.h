#pragma once

#include <QTimer>
#include <functional>

#include "platform/ProcessTable.h"
#include "platform/WindowFocus.h"
#include "platform/Workspace.h"

namespace quorvel {

// The workspace of this Linux session: applications from /proc, launches and quits noticed by
// polling, the front-most application and activation through the given WindowFocus, files and
// links handed to the desktop, files revealed through the file manager's D-Bus interface.
class SystemWorkspace : public Workspace {
    Q_OBJECT

public:
    struct Options {
        // How often running applications are looked at; 0 looks only when refresh() is called.
        int pollIntervalMs = 1000;
        // Opens a file or link; unset means QDesktopServices.
        std::function<bool(const QUrl&)> openUrl;
        // Asks the file manager to show a file selected and calls `done` with whether it did;
        // unset means org.freedesktop.FileManager1.ShowItems on the session bus.
        std::function<void(const QString& path, std::function<void(bool)> done)> showItem;
        QString procRoot = QStringLiteral("/proc");
    };

    explicit SystemWorkspace(WindowFocus& focus, QObject* parent = nullptr);
    SystemWorkspace(WindowFocus& focus, Options options, QObject* parent = nullptr);

    // Looks at the processes now and reports every launch and quit since the last look.
    void refresh();

    bool canListRunningApplications() const override;
    std::vector<RunningApplication> runningApplications() const override { return running_; }
    // Polls /proc every pollIntervalMs (1 s when that is 0) while watching.
    void watchApplications(bool on) override;
    bool canTellFrontmost() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    bool canActivate() const override;
    bool activate(const RunningApplication& app) override;
    // An application's windows include those of the programs it started.
    bool canTellHidden() const override;
    bool isHidden(const RunningApplication& app) const override;
    bool canUnhide() const override;
    bool unhide(const RunningApplication& app) override;
    bool canOpenApplications() const override { return true; }
    Opened openApplication(const QString& bundlePath, const QStringList& arguments = {}) override;
    bool canOpenUrls() const override;
    bool openUrl(const QUrl& url) override;
    bool canReveal() const override;
    bool revealFile(const QString& path) override;

private:
    std::optional<RunningApplication> applicationOf(qint64 pid) const;
    std::vector<qint64> processesOf(const RunningApplication& app) const;
    void showItemOverDBus(const QString& path, std::function<void(bool)> done);

    WindowFocus& focus_;
    Options options_;
    mutable ProcessTable processes_;
    std::vector<RunningApplication> running_;
    QTimer poll_;
};

}  // namespace quorvel

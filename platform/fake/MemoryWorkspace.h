#pragma once

#include <QHash>
#include <QSet>

#include "platform/AppBundle.h"
#include "platform/Workspace.h"

namespace quorvel {

// A workspace held in memory, for tests: applications "run" once launched here, have a window
// unless told otherwise, and every open, activation and reveal is recorded instead of done.
class MemoryWorkspace : public Workspace {
    Q_OBJECT

public:
    struct Launch {
        QString bundlePath;
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };

    explicit MemoryWorkspace(QObject* parent = nullptr);

    // Makes a bundle known without a folder on disk; openApplication() reads the disk otherwise.
    void install(const AppBundle& bundle);
    // Starts the application as if from outside; reports the launch.
    RunningApplication launch(const AppBundle& bundle);
    // Ends the process; reports the quit.
    void terminate(qint64 pid);
    void setHasWindow(qint64 pid, bool hasWindow);
    void setHidden(qint64 pid, bool hidden);
    // What activating answers, whatever else happens.
    void setActivateResult(std::optional<bool> result) { activateResult_ = result; }
    const std::vector<qint64>& unhidden() const { return unhidden_; }
    // Any process id (also one outside the running list) or nothing.
    void setFrontmost(std::optional<qint64> pid) { frontmost_ = pid; }
    // What every can…() query answers.
    void setAvailable(bool available) { available_ = available; }
    void setOpenUrlResult(bool result) { openUrlResult_ = result; }

    bool watching() const { return watching_; }
    const std::vector<Launch>& launches() const { return launches_; }
    const std::vector<qint64>& activations() const { return activations_; }
    const std::vector<QUrl>& openedUrls() const { return openedUrls_; }
    const std::vector<QString>& revealedFiles() const { return revealed_; }

    bool canListRunningApplications() const override { return available_; }
    std::vector<RunningApplication> runningApplications() const override { return running_; }
    void watchApplications(bool on) override { watching_ = on; }
    bool canTellFrontmost() const override { return available_; }
    std::optional<RunningApplication> frontmostApplication() const override;
    bool canActivate() const override { return available_; }
    bool activate(const RunningApplication& app) override;
    bool canTellHidden() const override { return available_; }
    bool isHidden(const RunningApplication& app) const override {
        return hidden_.contains(app.pid);
    }
    bool canUnhide() const override { return available_; }
    bool unhide(const RunningApplication& app) override;
    bool canOpenApplications() const override { return available_; }
    Opened openApplication(const QString& bundlePath, const QStringList& arguments = {}) override;
    bool canOpenUrls() const override { return available_; }
    bool openUrl(const QUrl& url) override;
    bool canReveal() const override { return available_; }
    bool revealFile(const QString& path) override;

private:
    AppBundle bundleAt(const QString& path) const;

    bool available_ = true;
    bool watching_ = false;
    bool openUrlResult_ = true;
    qint64 nextPid_ = 1000;
    QHash<QString, AppBundle> installed_;
    std::vector<RunningApplication> running_;
    QSet<qint64> windowless_;
    QSet<qint64> hidden_;
    std::vector<qint64> unhidden_;
    std::optional<bool> activateResult_;
    std::optional<qint64> frontmost_;
    std::vector<Launch> launches_;
    std::vector<qint64> activations_;
    std::vector<QUrl> openedUrls_;
    std::vector<QString> revealed_;
};

}  // namespace quorvel

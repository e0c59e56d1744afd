#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

#include "updater/UpdateItem.h"
#include "updater/UpdateSchedule.h"
#include "updater/UpdaterConfiguration.h"
#include "updater/UpdaterError.h"

class QSettings;

namespace quorvel {

class HttpClient;
class HttpReply;
class UpdateUserDriver;

// The update layer: checks the release feed about once a day and when the user asks, reports
// what it finds to its user driver, and downloads, checks and installs the release the user
// accepts. One session at a time: a found update is never reported while an answer to one is
// outstanding, and a user's check during a session brings that session's update into focus.
class SoftwareUpdater : public QObject {
    Q_OBJECT

public:
    SoftwareUpdater(QString appName, QString appVersion, UpdateUserDriver& driver,
                    UpdaterConfiguration configuration, HttpClient& network, QSettings& settings,
                    QObject* parent = nullptr);
    ~SoftwareUpdater() override;

    // Starts the scheduled checks. An error text when the configuration is unsafe (a feed
    // address that is not https, no usable key); nothing is scheduled then.
    std::optional<QString> start();
    bool isStarted() const { return started_; }

    // A check the user asked for; during a session, brings its update into focus instead.
    void checkForUpdates();
    // A scheduled check; nothing happens during a session.
    void checkInBackground();

    QUrl feedURL() const { return configuration_.feedURL; }
    bool isSessionActive() const { return stage_ != Stage::idle; }
    UpdateSchedule& schedule() { return schedule_; }

private:
    enum class Stage { idle, checking, found, downloading, ready, installing };

    void beginCheck(bool userInitiated);
    void feedArrived();
    void answered(UpdateAnswer answer);
    void startDownload();
    void downloadProgress();
    void downloadFinished();
    void readyAnswered(UpdateAnswer answer);
    void install();
    void fail(UpdaterError error);
    void endSession();
    void scheduleNext();
    void abortReply();
    void dropStaged();
    // A receiver that does nothing once the session that made it is over.
    template <typename F>
    auto inSession(F f);

    QString appName_;
    QString appVersion_;
    UpdateUserDriver& driver_;
    UpdaterConfiguration configuration_;
    HttpClient& network_;
    UpdateSchedule schedule_;
    QTimer timer_;
    bool started_ = false;

    Stage stage_ = Stage::idle;
    quint64 session_ = 0;
    bool userInitiated_ = false;
    std::optional<UpdateItem> item_;
    QPointer<HttpReply> reply_;
    QByteArray feed_;
    std::unique_ptr<QFile> staged_;
    qint64 received_ = 0;
    QByteArray executable_;
};

}  // namespace quorvel

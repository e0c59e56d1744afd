#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <expected>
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
class PayloadFile;
class UpdateUserDriver;

// The update layer: checks the release feed about once a day and when the user asks, reports
// what it finds to its user driver, and downloads, checks and installs the release the user
// accepts. One session at a time: a found update is never reported while an answer to one is
// outstanding, and a user's check during a session brings that session's update into focus.
// Every check and download ends in bounded time (the configuration's deadline and minimum rate),
// so a server that trickles can never keep the scheduled checks from running.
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
    void downloadMetaData();
    void downloadProgress();
    void downloadFinished();
    void checkDownloadRate();
    // The downloaded file checked and, when compressed, unpacked into the file to install.
    std::expected<void, UpdaterError> prepareExecutable();
    void readyAnswered(UpdateAnswer answer);
    void install();
    void fail(UpdaterError error);
    void endSession();
    void scheduleNext();
    void abortReply();
    void dropStaged();
    void timedOut(const QString& detail);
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
    // The feed's deadline, and the download's rate checks.
    QTimer deadline_;
    QTimer rateCheck_;
    qint64 receivedAtLastRateCheck_ = 0;
    bool started_ = false;

    Stage stage_ = Stage::idle;
    quint64 session_ = 0;
    bool userInitiated_ = false;
    std::optional<UpdateItem> item_;
    QPointer<HttpReply> reply_;
    QByteArray feed_;
    std::unique_ptr<PayloadFile> staged_;
    qint64 received_ = 0;
    // Checked and ready to be renamed over the installed executable.
    std::unique_ptr<QTemporaryFile> executable_;
};

}  // namespace quorvel

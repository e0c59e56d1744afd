#pragma once

#include <QPointer>
#include <functional>

#include "updater/UpdateUserDriver.h"
#include "updater/UpdateWindow.h"

namespace quorvel {

class PackageLocalization;

// The update layer's own windows for every step: checking, found (without "Skip This Version"
// for critical releases), up to date, errors (with the release's page when installing here is
// impossible), download and extraction progress with cancel, ready to install and installing.
class StandardUserDriver : public UpdateUserDriver {
public:
    // Opens a web page; only https pages from the feed reach it.
    using PageOpener = std::function<void(const QUrl&)>;

    StandardUserDriver(QString appName, QString appVersion, PackageLocalization& texts,
                       PageOpener openPage = {});
    ~StandardUserDriver() override;

    // The window while a session shows one.
    UpdateWindow* window() const { return window_; }

    void showUpdatePermissionRequest(UpdateReply<bool> reply) override;
    void showUserInitiatedUpdateCheck(UpdateSignal cancellation) override;
    void showUpdateFound(const UpdateItem& item, const UpdateState& state,
                         UpdateReply<UpdateAnswer> reply) override;
    void showUpdateReleaseNotes(const QByteArray& notes) override;
    void showUpdateReleaseNotesFailedToDownload(const UpdaterError& error) override;
    void showUpdateNotFound(const UpdaterError& error, UpdateSignal acknowledgement) override;
    void showUpdaterError(const UpdaterError& error, UpdateSignal acknowledgement) override;
    void showDownloadInitiated(UpdateSignal cancellation) override;
    void showDownloadDidReceiveExpectedContentLength(qint64 length) override;
    void showDownloadDidReceiveData(qint64 length) override;
    void showDownloadDidStartExtractingUpdate() override;
    void showExtractionReceivedProgress(double fraction) override;
    void showReadyToInstallAndRelaunch(UpdateReply<UpdateAnswer> reply) override;
    void showInstallingUpdate(bool applicationTerminated,
                              UpdateSignal retryTerminatingApplication) override;
    void showUpdateInstalledAndRelaunched(bool relaunched, UpdateSignal acknowledgement) override;
    void showUpdateInFocus() override;
    void dismissUpdateInstallation() override;

private:
    UpdateWindow& windowFor(const QString& step, const QString& headline, const QString& message);
    void openPage(const std::optional<QUrl>& page);

    QString appName_;
    QString appVersion_;
    PackageLocalization& texts_;
    PageOpener openPage_;
    QPointer<UpdateWindow> window_;
    qint64 expected_ = 0;
    qint64 received_ = 0;
};

}  // namespace quorvel

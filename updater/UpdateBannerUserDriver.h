#pragma once

#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>

#include "update-banner/UpdateBanner.h"
#include "updater/UpdateUserDriver.h"

namespace quorvel {

// Sits between the update layer and the update bar: an update found by a scheduled check goes
// to the bar when a window can carry it, everything else to the standard windows. It turns the
// choice in the bar into the layer's answer, and after "Install" in the bar it centres the
// standard windows of the later steps where the bar was.
class UpdateBannerUserDriver : public UpdateUserDriver {
public:
    UpdateBannerUserDriver(UpdateBanner& banner, std::unique_ptr<UpdateUserDriver> standard);

    UpdateUserDriver& standard() { return *standard_; }
    bool isHolding() const { return held_.has_value(); }
    const std::optional<QRect>& installFrame() const { return installFrame_; }

    UpdateBanner::Offer makeOffer(const UpdateItem& item, const UpdateState& state) const;
    void resolve(UpdateBannerChoice choice);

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
    struct Held {
        UpdateItem item;
        UpdateState state;
        UpdateReply<UpdateAnswer> reply;
    };

    void centre();

    UpdateBanner& banner_;
    std::unique_ptr<UpdateUserDriver> standard_;
    std::optional<QRect> installFrame_;
    std::optional<Held> held_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvel

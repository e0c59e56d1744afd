/*
 * Decides for each found update whether the bar or the standard driver shows it, and passes the
 * other steps on to the standard driver. An offer shown in the bar is kept in held_ with its reply
 * until resolve() takes it out and answers it or hands it to the standard window, or until a
 * dismissal drops it. Choosing install also records the bar's frame, which centre() uses for later
 * windows until another choice or a dismissal clears it.
 */
#include "updater/UpdateBannerUserDriver.h"

#include "update-banner/UpdateBannerHost.h"
#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {

UpdateBannerUserDriver::UpdateBannerUserDriver(UpdateBanner& banner,
                                               std::unique_ptr<UpdateUserDriver> standard)
    : banner_(banner), standard_(std::move(standard)) {}

UpdateBanner::Offer UpdateBannerUserDriver::makeOffer(const UpdateItem& item,
                                                      const UpdateState& state) const {
    UpdateBanner::Offer offer;
    offer.appName = UpdateBanner::appName();
    offer.version = item.displayVersion;
    offer.currentVersion = UpdateBanner::appVersion();
    offer.notes = UpdateBannerLogic::notesText(item.description, item.descriptionFormat);
    // The item's own notes page comes first; the full notes page stands in only when that is
    // missing, and both may be.
    offer.notesURL = item.releaseNotesURL ? item.releaseNotesURL : item.fullReleaseNotesURL;
    offer.stage = state.stage == 1   ? UpdateBannerStage::downloaded
                  : state.stage == 2 ? UpdateBannerStage::installing
                                     : UpdateBannerStage::notDownloaded;
    return offer;
}

void UpdateBannerUserDriver::showUpdateFound(const UpdateItem& item, const UpdateState& state,
                                             UpdateReply<UpdateAnswer> reply) {
    // A bar that doesn't attach to windows needs none, so the host is asked for one only when it
    // does.
    const bool hasWindow = !banner_.attachesToWindows() || banner_.host().pickWindow() != nullptr;
    const UpdateBannerRoute route = UpdateBannerLogic::route(
        state.userInitiated, item.critical, item.informationOnly, banner_.isEnabled(), hasWindow);
    if (route == UpdateBannerRoute::standard) {
        if (!state.userInitiated) banner_.setBadge();
        standard_->showUpdateFound(item, state, reply);
        return;
    }
    // Stored before the bar is shown, since resolve() ignores a choice while nothing is held.
    held_ = Held{item, state, reply};
    // The bar is only referenced and may outlive this driver. alive_ goes with the driver, so
    // lock() then fails and a late choice doesn't touch a destroyed object.
    std::weak_ptr<bool> alive = alive_;
    banner_.show(makeOffer(item, state), [this, alive](UpdateBannerChoice choice) {
        if (alive.lock()) resolve(choice);
    });
}

void UpdateBannerUserDriver::resolve(UpdateBannerChoice choice) {
    if (!held_) return;
    // Taken out of held_ before any reply runs: a reply may call back into this driver, and a
    // second choice must find nothing to answer.
    Held held = std::move(*held_);
    held_.reset();
    switch (choice) {
        case UpdateBannerChoice::install:
            // Saved before the reply, which may start the download at once;
            // showDownloadInitiated() then centres with this frame.
            installFrame_ = banner_.lastFrame();
            held.reply(UpdateAnswer::install);
            return;
        case UpdateBannerChoice::later:
            installFrame_.reset();
            held.reply(UpdateAnswer::dismiss);
            return;
        case UpdateBannerChoice::skip:
            installFrame_.reset();
            held.reply(UpdateAnswer::skip);
            return;
        case UpdateBannerChoice::showFullWindow:
            installFrame_.reset();
            // The reply isn't called here but moves on with the item, so the answer now comes from
            // the standard window.
            standard_->showUpdateFound(held.item, held.state, held.reply);
            standard_->showUpdateInFocus();
            return;
    }
}

void UpdateBannerUserDriver::showUpdateInFocus() {
    if (held_) {
        // resolve() handles this choice by opening the standard window and focusing it.
        banner_.choose(UpdateBannerChoice::showFullWindow);
        return;
    }
    standard_->showUpdateInFocus();
}

void UpdateBannerUserDriver::dismissUpdateInstallation() {
    if (held_) {
        // Cleared before the bar is dismissed, so a choice reported while it closes is ignored by
        // resolve(). The reply is dropped unanswered.
        held_.reset();
        banner_.dismiss();
    }
    installFrame_.reset();
    banner_.clearBadge();
    standard_->dismissUpdateInstallation();
}

void UpdateBannerUserDriver::centre() {
    if (installFrame_) UpdateBannerHost::centerUpdaterWindows(QRectF(*installFrame_));
}

void UpdateBannerUserDriver::showUpdatePermissionRequest(UpdateReply<bool> reply) {
    standard_->showUpdatePermissionRequest(reply);
}
void UpdateBannerUserDriver::showUserInitiatedUpdateCheck(UpdateSignal cancellation) {
    standard_->showUserInitiatedUpdateCheck(cancellation);
}
void UpdateBannerUserDriver::showUpdateReleaseNotes(const QByteArray& notes) {
    standard_->showUpdateReleaseNotes(notes);
}
void UpdateBannerUserDriver::showUpdateReleaseNotesFailedToDownload(const UpdaterError& error) {
    standard_->showUpdateReleaseNotesFailedToDownload(error);
}
void UpdateBannerUserDriver::showUpdateNotFound(const UpdaterError& error,
                                                UpdateSignal acknowledgement) {
    standard_->showUpdateNotFound(error, acknowledgement);
}
void UpdateBannerUserDriver::showUpdaterError(const UpdaterError& error,
                                              UpdateSignal acknowledgement) {
    standard_->showUpdaterError(error, acknowledgement);
}
void UpdateBannerUserDriver::showDownloadInitiated(UpdateSignal cancellation) {
    standard_->showDownloadInitiated(cancellation);
    // Centred after the standard driver has run, so that a window it opens for this step is moved
    // too.
    centre();
}
void UpdateBannerUserDriver::showDownloadDidReceiveExpectedContentLength(qint64 length) {
    standard_->showDownloadDidReceiveExpectedContentLength(length);
}
void UpdateBannerUserDriver::showDownloadDidReceiveData(qint64 length) {
    standard_->showDownloadDidReceiveData(length);
}
void UpdateBannerUserDriver::showDownloadDidStartExtractingUpdate() {
    standard_->showDownloadDidStartExtractingUpdate();
    centre();
}
void UpdateBannerUserDriver::showExtractionReceivedProgress(double fraction) {
    standard_->showExtractionReceivedProgress(fraction);
}
void UpdateBannerUserDriver::showReadyToInstallAndRelaunch(UpdateReply<UpdateAnswer> reply) {
    standard_->showReadyToInstallAndRelaunch(reply);
    centre();
}
void UpdateBannerUserDriver::showInstallingUpdate(bool applicationTerminated,
                                                  UpdateSignal retryTerminatingApplication) {
    standard_->showInstallingUpdate(applicationTerminated, retryTerminatingApplication);
}
void UpdateBannerUserDriver::showUpdateInstalledAndRelaunched(bool relaunched,
                                                              UpdateSignal acknowledgement) {
    standard_->showUpdateInstalledAndRelaunched(relaunched, acknowledgement);
}

}  // namespace quorvel

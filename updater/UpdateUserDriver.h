#pragma once

#include <QByteArray>
#include <QString>

#include "updater/UpdateItem.h"
#include "updater/UpdateReply.h"
#include "updater/UpdaterError.h"

namespace quorvel {

// How the update layer talks to the user: called back at each step of a session, always on the
// main thread. Replies, acknowledgements and cancellations may be kept and answered later; each
// counts once. Every session ends with dismissUpdateInstallation().
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    // Whether the layer may check on its own; answered true to allow.
    virtual void showUpdatePermissionRequest(UpdateReply<bool> reply) = 0;
    // A check the user asked for has started.
    virtual void showUserInitiatedUpdateCheck(UpdateSignal cancellation) = 0;
    virtual void showUpdateFound(const UpdateItem& item, const UpdateState& state,
                                 UpdateReply<UpdateAnswer> reply) = 0;
    virtual void showUpdateReleaseNotes(const QByteArray& notes) = 0;
    virtual void showUpdateReleaseNotesFailedToDownload(const UpdaterError& error) = 0;
    virtual void showUpdateNotFound(const UpdaterError& error, UpdateSignal acknowledgement) = 0;
    virtual void showUpdaterError(const UpdaterError& error, UpdateSignal acknowledgement) = 0;
    virtual void showDownloadInitiated(UpdateSignal cancellation) = 0;
    virtual void showDownloadDidReceiveExpectedContentLength(qint64 length) = 0;
    virtual void showDownloadDidReceiveData(qint64 length) = 0;
    virtual void showDownloadDidStartExtractingUpdate() = 0;
    virtual void showExtractionReceivedProgress(double fraction) = 0;
    virtual void showReadyToInstallAndRelaunch(UpdateReply<UpdateAnswer> reply) = 0;
    virtual void showInstallingUpdate(bool applicationTerminated,
                                      UpdateSignal retryTerminatingApplication) = 0;
    virtual void showUpdateInstalledAndRelaunched(bool relaunched,
                                                  UpdateSignal acknowledgement) = 0;
    // The user asked to check while a found update waits for an answer: show it in front.
    virtual void showUpdateInFocus() = 0;
    virtual void dismissUpdateInstallation() = 0;
};

}  // namespace quorvel

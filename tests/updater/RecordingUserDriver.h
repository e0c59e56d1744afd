/*
 * Stands in for the user interface of an update session. Each callback appends a name to `calls`
 * and stores the replies and signals it was handed, and the test invokes these later to move the
 * session on. Only the permission request is answered at once. A test has to wait for the matching
 * name before it uses a stored value, and it assigns a fresh object to forget an earlier session.
 */
#pragma once

#include <QStringList>
#include <optional>

#include "updater/UpdateUserDriver.h"

namespace quorvel::test {

// A user driver that writes down each callback by name and keeps what it was handed, so a test
// can answer as a user would.
class RecordingUserDriver : public UpdateUserDriver {
public:
    QStringList calls;
    // Empty until "found" is recorded, as `error` is until "error" is; reading them earlier is
    // undefined.
    std::optional<UpdateItem> item;
    std::optional<UpdateState> state;
    UpdateReply<UpdateAnswer> reply;
    UpdateReply<UpdateAnswer> readyReply;
    // Shared by the not-found, error and installed callbacks, so it holds the signal of whichever
    // came last.
    UpdateSignal acknowledgement;
    // The check sets this first and a download then replaces it, so it cancels the latest stage
    // that offered one.
    UpdateSignal cancellation;
    std::optional<UpdaterError> error;
    qint64 expectedLength = -1;
    qint64 received = 0;

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    void showUpdatePermissionRequest(UpdateReply<bool> r) override {
        calls << QStringLiteral("permission");
        // Says yes before the callback returns, so no test has to answer this question.
        r(true);
    }
    void showUserInitiatedUpdateCheck(UpdateSignal c) override {
        calls << QStringLiteral("userCheck");
        cancellation = c;
    }
    void showUpdateFound(const UpdateItem& i, const UpdateState& s,
                         UpdateReply<UpdateAnswer> r) override {
        calls << QStringLiteral("found");
        item = i;
        state = s;
        reply = r;
    }
    void showUpdateReleaseNotes(const QByteArray&) override { calls << QStringLiteral("notes"); }
    void showUpdateReleaseNotesFailedToDownload(const UpdaterError&) override {
        calls << QStringLiteral("notesFailed");
    }
    void showUpdateNotFound(const UpdaterError&, UpdateSignal a) override {
        calls << QStringLiteral("notFound");
        acknowledgement = a;
    }
    void showUpdaterError(const UpdaterError& e, UpdateSignal a) override {
        calls << QStringLiteral("error");
        error = e;
        acknowledgement = a;
    }
    void showDownloadInitiated(UpdateSignal c) override {
        calls << QStringLiteral("downloadStarted");
        cancellation = c;
    }
    void showDownloadDidReceiveExpectedContentLength(qint64 length) override {
        calls << QStringLiteral("expectedLength");
        expectedLength = length;
    }
    void showDownloadDidReceiveData(qint64 length) override {
        // The number of pieces depends on the network, so a run of them is recorded as one "data".
        // Three pieces of 100 bytes in a row add one name and 300 to `received`, which lets tests
        // compare the whole list of calls.
        if (calls.isEmpty() || calls.last() != QStringLiteral("data"))
            calls << QStringLiteral("data");
        received += length;
    }
    void showDownloadDidStartExtractingUpdate() override { calls << QStringLiteral("extracting"); }
    void showExtractionReceivedProgress(double) override {
        calls << QStringLiteral("extractionProgress");
    }
    void showReadyToInstallAndRelaunch(UpdateReply<UpdateAnswer> r) override {
        calls << QStringLiteral("ready");
        readyReply = r;
    }
    void showInstallingUpdate(bool, UpdateSignal) override {
        calls << QStringLiteral("installing");
    }
    void showUpdateInstalledAndRelaunched(bool, UpdateSignal a) override {
        calls << QStringLiteral("installed");
        acknowledgement = a;
    }
    void showUpdateInFocus() override { calls << QStringLiteral("focus"); }
    void dismissUpdateInstallation() override { calls << QStringLiteral("dismiss"); }
};

}  // namespace quorvel::test

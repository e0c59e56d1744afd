/*
 * Turns the steps of an update session into the content of one window and sends the user's choice
 * back through the reply or signal that came with the step. A step that needs its own page goes
 * through windowFor(), adds its buttons and close action, and then presents the window. Calls that
 * only refresh notes or progress touch the window if it exists and never make one. The download
 * calls share two counters, which showDownloadInitiated() must reset before a download's length
 * and data are reported.
 */
#include "updater/StandardUserDriver.h"

#include <QDesktopServices>
#include <QPushButton>

#include "menus/PackageLocalization.h"
#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {

StandardUserDriver::StandardUserDriver(QString appName, QString appVersion,
                                       PackageLocalization& texts, PageOpener openPage)
    : appName_(std::move(appName)),
      appVersion_(std::move(appVersion)),
      texts_(texts),
      openPage_(std::move(openPage)) {
    // The header's default argument is an empty function, and calling one throws, so the desktop's
    // browser is filled in here and openPage() can call it unchecked.
    if (!openPage_) openPage_ = [](const QUrl& page) { QDesktopServices::openUrl(page); };
}

StandardUserDriver::~StandardUserDriver() {
    // windowFor() gives the window no parent, so it is deleted here. If it is already gone the
    // pointer is null and the delete does nothing.
    delete window_.data();
}

UpdateWindow& StandardUserDriver::windowFor(const QString& step, const QString& headline,
                                            const QString& message) {
    // The pointer turns null when the window is destroyed, so the next step makes a new one. A
    // window that was only hidden is used again.
    if (!window_) window_ = new UpdateWindow;
    window_->setStep(step, headline, message);
    return *window_;
}

void StandardUserDriver::openPage(const std::optional<QUrl>& page) {
    // A missing page or one with another scheme, such as http or file, is ignored without a
    // message. Callers that owe an answer send it separately.
    if (page && page->scheme().toLower() == QStringLiteral("https")) openPage_(*page);
}

void StandardUserDriver::showUpdatePermissionRequest(UpdateReply<bool> reply) {
    // Checking once a day is what the application promises; there is nothing to ask.
    reply(true);
}

void StandardUserDriver::showUserInitiatedUpdateCheck(UpdateSignal cancellation) {
    UpdateWindow& window = windowFor(QStringLiteral("checking"),
                                     texts_.localized(QStringLiteral("Checking for updates…")), {});
    window.setProgress(0, 0);
    window.addButton(QStringLiteral("cancel"), texts_.localized(QStringLiteral("Cancel")),
                     [cancellation] { cancellation(); });
    // Closing the window counts as Cancel, so the check is not left running behind a closed
    // window.
    window.setCloseAction([cancellation] { cancellation(); });
    window.present();
}

void StandardUserDriver::showUpdateFound(const UpdateItem& item, const UpdateState& state,
                                         UpdateReply<UpdateAnswer> reply) {
    Q_UNUSED(state);
    UpdateWindow& window =
        windowFor(QStringLiteral("found"),
                  texts_.localized(QStringLiteral("A new version of %@ is available"), {appName_}),
                  texts_.localized(QStringLiteral("%@ %@ is now available. You have %@."),
                                   {appName_, item.displayVersion, appVersion_}));
    window.setNotes(UpdateBannerLogic::notesText(item.description, item.descriptionFormat));
    // The notes of this release come first and the full notes are the fallback; with neither there
    // is no button. Opening them sends no reply, so the update still waits for its answer.
    const std::optional<QUrl> notesPage =
        item.releaseNotesURL ? item.releaseNotesURL : item.fullReleaseNotesURL;
    if (notesPage)
        window.addButton(QStringLiteral("releaseNotes"),
                         texts_.localized(QStringLiteral("Release Notes")),
                         [this, notesPage] { openPage(notesPage); });
    // An item that only informs has nothing to install and gets no skip button either. A critical
    // one can still be put off with the next button.
    if (!item.critical && !item.informationOnly)
        window.addButton(QStringLiteral("skip"),
                         texts_.localized(QStringLiteral("Skip This Version")),
                         [reply] { reply(UpdateAnswer::skip); });
    window.addButton(QStringLiteral("later"), texts_.localized(QStringLiteral("Remind Me Later")),
                     [reply] { reply(UpdateAnswer::dismiss); });
    if (item.informationOnly) {
        // Copied because the click comes after this call has returned, when the item behind the
        // reference may be gone.
        const std::optional<QUrl> page = item.infoURL;
        window.addButton(
            QStringLiteral("learnMore"), texts_.localized(QStringLiteral("Learn More…")),
            [this, reply, page] {
                openPage(page);
                reply(UpdateAnswer::dismiss);
            },
            true);
    } else {
        window.addButton(
            QStringLiteral("install"), texts_.localized(QStringLiteral("Install Update")),
            [reply] { reply(UpdateAnswer::install); }, true);
    }
    // Closing means later, not skip, so a version is skipped only by its own button.
    window.setCloseAction([reply] { reply(UpdateAnswer::dismiss); });
    window.present();
}

void StandardUserDriver::showUpdateReleaseNotes(const QByteArray& notes) {
    // These notes come without a format, hence the nullopt, and their bytes are read as UTF-8.
    if (window_)
        window_->setNotes(UpdateBannerLogic::notesText(QString::fromUtf8(notes), std::nullopt));
}

void StandardUserDriver::showUpdateReleaseNotesFailedToDownload(const UpdaterError&) {}

void StandardUserDriver::showUpdateNotFound(const UpdaterError&, UpdateSignal acknowledgement) {
    UpdateWindow& window = windowFor(
        QStringLiteral("upToDate"), texts_.localized(QStringLiteral("You’re up to date")),
        texts_.localized(QStringLiteral("%@ %@ is the newest version."), {appName_, appVersion_}));
    window.addButton(
        QStringLiteral("ok"), texts_.localized(QStringLiteral("OK")),
        [acknowledgement] { acknowledgement(); }, true);
    window.setCloseAction([acknowledgement] { acknowledgement(); });
    window.present();
}

void StandardUserDriver::showUpdaterError(const UpdaterError& error, UpdateSignal acknowledgement) {
    UpdateWindow& window =
        windowFor(QStringLiteral("error"), texts_.localized(QStringLiteral("Update error")),
                  error.message(texts_));
    if (error.kind == UpdaterError::Kind::installFolderNotWritable && error.releasePage) {
        // Copied for the later click, as the error is only a reference. The acknowledgement is
        // sent even when openPage() ignores the page.
        const std::optional<QUrl> page = error.releasePage;
        window.addButton(QStringLiteral("releasePage"),
                         texts_.localized(QStringLiteral("Open Release Page")),
                         [this, page, acknowledgement] {
                             openPage(page);
                             acknowledgement();
                         });
    }
    window.addButton(
        QStringLiteral("ok"), texts_.localized(QStringLiteral("OK")),
        [acknowledgement] { acknowledgement(); }, true);
    window.setCloseAction([acknowledgement] { acknowledgement(); });
    window.present();
}

void StandardUserDriver::showDownloadInitiated(UpdateSignal cancellation) {
    // Without this reset, a second download would start from the byte count of the one before.
    expected_ = 0;
    received_ = 0;
    UpdateWindow& window = windowFor(QStringLiteral("downloading"),
                                     texts_.localized(QStringLiteral("Downloading update…")), {});
    window.setProgress(0, 0);
    window.addButton(QStringLiteral("cancel"), texts_.localized(QStringLiteral("Cancel")),
                     [cancellation] { cancellation(); });
    window.setCloseAction([cancellation] { cancellation(); });
    window.present();
}

void StandardUserDriver::showDownloadDidReceiveExpectedContentLength(qint64 length) {
    // Until a length is reported the total stays 0. Bytes already counted are kept, so the length
    // may also come after the first data.
    expected_ = length;
    if (window_) window_->setProgress(received_, expected_);
}

void StandardUserDriver::showDownloadDidReceiveData(qint64 length) {
    // The length is that of the new piece, not the sum so far: with 20000 expected, pieces of 4000
    // and 6000 show 4000 and then 10000.
    received_ += length;
    if (window_) window_->setProgress(received_, expected_);
}

void StandardUserDriver::showDownloadDidStartExtractingUpdate() {
    UpdateWindow& window = windowFor(QStringLiteral("extracting"),
                                     texts_.localized(QStringLiteral("Extracting update…")), {});
    window.setProgress(0, 0);
    window.present();
}

void StandardUserDriver::showExtractionReceivedProgress(double fraction) {
    // The window takes whole numbers, so the fraction is passed in thousandths, rounded down:
    // 0.2567 becomes 256 of 1000.
    if (window_) window_->setProgress(static_cast<qint64>(fraction * 1000), 1000);
}

void StandardUserDriver::showReadyToInstallAndRelaunch(UpdateReply<UpdateAnswer> reply) {
    UpdateWindow& window = windowFor(
        QStringLiteral("ready"), texts_.localized(QStringLiteral("Ready to install")),
        texts_.localized(QStringLiteral("%@ restarts to finish the update."), {appName_}));
    window.addButton(QStringLiteral("cancel"), texts_.localized(QStringLiteral("Cancel")),
                     [reply] { reply(UpdateAnswer::dismiss); });
    window.addButton(
        QStringLiteral("install"), texts_.localized(QStringLiteral("Install and Relaunch")),
        [reply] { reply(UpdateAnswer::install); }, true);
    // Only the install button agrees to the restart; closing the window dismisses the update just
    // as Cancel does.
    window.setCloseAction([reply] { reply(UpdateAnswer::dismiss); });
    window.present();
}

void StandardUserDriver::showInstallingUpdate(bool, UpdateSignal) {
    UpdateWindow& window = windowFor(QStringLiteral("installing"),
                                     texts_.localized(QStringLiteral("Installing update…")), {});
    window.setProgress(0, 0);
    window.present();
}

void StandardUserDriver::showUpdateInstalledAndRelaunched(bool, UpdateSignal acknowledgement) {
    // No window is shown for this step, so there is no click to wait for and the acknowledgement
    // goes out at once.
    acknowledgement();
}

void StandardUserDriver::showUpdateInFocus() {
    // A dismissed window still exists but is hidden, so the pointer alone is not enough:
    // presenting it would bring back the page of a finished step.
    if (window_ && window_->isVisible()) window_->present();
}

void StandardUserDriver::dismissUpdateInstallation() {
    // Hidden rather than deleted, so window() can still return it between sessions and windowFor()
    // gives it new content for the next step.
    if (window_) window_->hide();
}

}  // namespace quorvel

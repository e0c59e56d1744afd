/*
 * Runs one update session at a time, from fetching the feed through download and verification to
 * installing. A timer or the user starts a check, network signals move it on, and the driver's
 * answers decide whether it continues. stage_ says which step is current and session_ numbers the
 * session, so answers and signals that come too late are dropped. Errors within a session go
 * through fail, and endSession clears the session and arms the next check.
 */
#include "updater/SoftwareUpdater.h"

#include <QSettings>

#include "platform/HttpClient.h"
#include "platform/HttpReply.h"
#include "updater/PayloadFile.h"
#include "updater/PayloadVerifier.h"
#include "updater/UpdateFeed.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdateUserDriver.h"
#include "updater/UpdaterLog.h"

namespace quorvel {

namespace {

// The longest silence allowed during a download. A server that keeps sending but too slowly is
// caught by checkDownloadRate instead.
constexpr int downloadStallTimeoutMs = 60'000;

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme().toLower() == QStringLiteral("https") &&
           !url.host().isEmpty();
}

// The release page stays unset here; fail fills it in from the current item when there is one.
UpdaterError failure(UpdaterError::Kind kind, const QString& detail = {}) {
    return {kind, detail, std::nullopt};
}

}  // namespace

SoftwareUpdater::SoftwareUpdater(QString appName, QString appVersion, UpdateUserDriver& driver,
                                 UpdaterConfiguration configuration, HttpClient& network,
                                 QSettings& settings, QObject* parent)
    : QObject(parent),
      appName_(std::move(appName)),
      appVersion_(std::move(appVersion)),
      driver_(driver),
      configuration_(std::move(configuration)),
      network_(network),
      schedule_(settings) {
    // The check timer and the feed deadline fire once per start, so scheduleNext has to arm each
    // background check anew. rateCheck_ is left repeating, as it measures one window after
    // another.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SoftwareUpdater::checkInBackground);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        timedOut(QStringLiteral("(no whole answer within %1 s)")
                     .arg(configuration_.feedDeadlineMs / 1000.0));
    });
    connect(&rateCheck_, &QTimer::timeout, this, &SoftwareUpdater::checkDownloadRate);
}

// The reply is disconnected before anything is torn down, so no network signal reaches a
// half-destroyed object. The driver is not told.
SoftwareUpdater::~SoftwareUpdater() {
    abortReply();
    dropStaged();
}

// Wraps a method as a callback that works only for the session in which it was made. The number is
// copied now and compared at the call: a callback made in session 3 does nothing once endSession
// has raised session_ to 4. The guard is tested first, because reading session_ after this object
// is gone would be invalid.
template <typename F>
auto SoftwareUpdater::inSession(F f) {
    return [this, session = session_, guard = QPointer<SoftwareUpdater>(this), f](auto... value) {
        if (guard && session == session_ && stage_ != Stage::idle) (this->*f)(value...);
    };
}

// Returns the log text of a configuration error, or nothing on success. An empty feed address is
// accepted and leaves background checks off. After an error started_ stays false, so scheduleNext
// does nothing.
std::optional<QString> SoftwareUpdater::start() {
    if (!configuration_.feedURL.isEmpty() && !isHttps(configuration_.feedURL))
        return failure(UpdaterError::Kind::insecureFeedAddress).logText();
    if (!configuration_.feedURL.isEmpty() &&
        PayloadVerifier::publicKey(configuration_.publicKey).isEmpty())
        return failure(UpdaterError::Kind::noPublicKey).logText();
    started_ = true;
    UpdateInstaller::removeLeftovers(configuration_.installedExecutable);
    scheduleNext();
    return std::nullopt;
}

void SoftwareUpdater::scheduleNext() {
    if (!started_ || configuration_.feedURL.isEmpty()) return;
    const qint64 wait = UpdateSchedule::millisecondsUntilNextCheck(
        schedule_.lastCheck(), QDateTime::currentDateTimeUtc(),
        configuration_.checkIntervalSeconds);
    // An overdue check gives a small or negative wait, which is raised to the first-check delay.
    // The upper bound keeps the cast to int from overflowing, at about 24.8 days in milliseconds.
    timer_.start(static_cast<int>(
        std::clamp<qint64>(wait, std::max(0, configuration_.firstCheckDelayMs), INT_MAX)));
}

void SoftwareUpdater::checkForUpdates() {
    if (isSessionActive()) {
        driver_.showUpdateInFocus();
        return;
    }
    beginCheck(true);
}

void SoftwareUpdater::checkInBackground() {
    // The timer has already fired and is not armed again here. endSession finds it inactive and
    // schedules the next check, even after a session the user started.
    if (isSessionActive()) return;
    beginCheck(false);
}

void SoftwareUpdater::beginCheck(bool userInitiated) {
    // The number, stage and initiator are set before the first driver call, since inSession copies
    // the number and fail reads the other two.
    ++session_;
    stage_ = Stage::checking;
    userInitiated_ = userInitiated;
    item_.reset();
    feed_.clear();
    if (userInitiated)
        driver_.showUserInitiatedUpdateCheck(UpdateSignal(inSession(&SoftwareUpdater::endSession)));
    if (!isHttps(configuration_.feedURL)) {
        fail(failure(configuration_.feedURL.isEmpty() ? UpdaterError::Kind::noFeedAddress
                                                      : UpdaterError::Kind::insecureFeedAddress));
        return;
    }
    // Recorded before the request goes out, so a check that fails on the network still counts as
    // the last check.
    schedule_.setLastCheck(QDateTime::currentDateTimeUtc());
    HttpRequest request;
    request.url = configuration_.feedURL;
    request.transferTimeoutMs = configuration_.feedDeadlineMs;
    request.fromNetworkOnly = true;
    reply_ = network_.send(request, this);
    // The transfer limit only stops a silent server; this one also stops one that trickles.
    deadline_.start(configuration_.feedDeadlineMs);
    connect(reply_, &HttpReply::readyRead, this, [this, reply = reply_.data()] {
        // A signal from a reply that is no longer the current one is ignored; abortReply and
        // feedArrived both clear reply_.
        if (reply != reply_) return;
        feed_ += reply->readAll();
        if (feed_.size() > UpdateFeed::maxSize) fail(failure(UpdaterError::Kind::feedTooLarge));
    });
    connect(reply_, &HttpReply::finished, this, [this, reply = reply_.data()] {
        if (reply == reply_) feedArrived();
    });
}

void SoftwareUpdater::feedArrived() {
    deadline_.stop();
    HttpReply* reply = reply_;
    // Cleared first so that a later fail does not abort a finished reply. Deletion is deferred
    // because this runs inside the reply's own signal.
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != HttpErrorKind::none) {
        fail(failure(UpdaterError::Kind::network, reply->errorString()));
        return;
    }
    feed_ += reply->readAll();
    const auto items = UpdateFeed::parse(feed_);
    feed_.clear();
    if (!items) {
        fail(items.error());
        return;
    }
    // A version the user skipped is held back from background checks only; asking by hand can
    // offer it again.
    const std::optional<QString> skipped =
        userInitiated_ ? std::nullopt : schedule_.skippedVersion();
    item_ = UpdateFeed::best(*items, appVersion_, skipped);
    if (!item_) {
        if (userInitiated_) {
            stage_ = Stage::found;
            driver_.showUpdateNotFound(failure(UpdaterError::Kind::network, QString()),
                                       UpdateSignal(inSession(&SoftwareUpdater::endSession)));
        } else {
            endSession();
        }
        return;
    }
    stage_ = Stage::found;
    driver_.showUpdateFound(*item_, UpdateState{userInitiated_, 0},
                            UpdateReply<UpdateAnswer>(inSession(&SoftwareUpdater::answered)));
}

void SoftwareUpdater::answered(UpdateAnswer answer) {
    // A second answer that arrives once the download is running finds another stage and is
    // dropped.
    if (stage_ != Stage::found || !item_) return;
    switch (answer) {
        case UpdateAnswer::skip:
            schedule_.setSkippedVersion(item_->version);
            endSession();
            return;
        case UpdateAnswer::dismiss:
            endSession();
            return;
        case UpdateAnswer::install:
            if (item_->informationOnly) {
                endSession();
                return;
            }
            startDownload();
            return;
    }
}

// Needs an item with an enclosure. Address, announced data and size are checked before a file is
// created or a request is sent, so a refusal here leaves nothing on disk.
void SoftwareUpdater::startDownload() {
    const UpdateEnclosure& enclosure = *item_->enclosure;
    if (!isHttps(enclosure.url)) {
        fail(failure(UpdaterError::Kind::insecureDownload));
        return;
    }
    if (auto announced = PayloadVerifier::checkAnnounced(enclosure); !announced) {
        fail(announced.error());
        return;
    }
    if (enclosure.length > configuration_.maxPayloadBytes) {
        fail(failure(UpdaterError::Kind::payloadTooLarge,
                     QStringLiteral("(%1 bytes announced, at most %2 accepted)")
                         .arg(enclosure.length)
                         .arg(configuration_.maxPayloadBytes)));
        return;
    }
    auto staged = PayloadFile::createBeside(configuration_.installedExecutable);
    if (!staged) {
        UpdaterError error = staged.error();
        error.releasePage = item_->infoURL;
        fail(error);
        return;
    }
    staged_ = std::move(*staged);
    stage_ = Stage::downloading;
    received_ = 0;
    driver_.showDownloadInitiated(UpdateSignal(inSession(&SoftwareUpdater::endSession)));
    driver_.showDownloadDidReceiveExpectedContentLength(enclosure.length);
    HttpRequest request;
    request.url = enclosure.url;
    request.transferTimeoutMs = downloadStallTimeoutMs;
    reply_ = network_.send(request, this);
    connect(reply_, &HttpReply::metaDataChanged, this, [this, reply = reply_.data()] {
        if (reply == reply_) downloadMetaData();
    });
    connect(reply_, &HttpReply::readyRead, this, [this, reply = reply_.data()] {
        if (reply == reply_) downloadProgress();
    });
    connect(reply_, &HttpReply::finished, this, [this, reply = reply_.data()] {
        if (reply == reply_) downloadFinished();
    });
    receivedAtLastRateCheck_ = 0;
    rateCheck_.start(configuration_.downloadRateWindowMs);
}

// Without a content length, or with one up to the announced length, the download goes on and
// downloadProgress keeps the limit.
void SoftwareUpdater::downloadMetaData() {
    // A server that says up front it sends more than announced is not read at all.
    const std::optional<qint64> length = reply_->contentLength();
    if (length && *length > item_->enclosure->length)
        fail(failure(UpdaterError::Kind::downloadTooLong));
}

void SoftwareUpdater::checkDownloadRate() {
    if (stage_ != Stage::downloading) {
        rateCheck_.stop();
        return;
    }
    // Counts just the bytes since the last tick, so a fast start cannot make up for a later stall.
    const qint64 brought = received_ - receivedAtLastRateCheck_;
    receivedAtLastRateCheck_ = received_;
    // Both sides are scaled by 1000 to avoid a division. With a minimum of 1000 bytes a second and
    // a window of 30000 ms, 30000 bytes pass and 29999 fail.
    if (brought * 1000 < configuration_.minimumDownloadRate *
                             static_cast<qint64>(configuration_.downloadRateWindowMs))
        timedOut(QStringLiteral("(the download slowed to %1 bytes in %2 s)")
                     .arg(brought)
                     .arg(configuration_.downloadRateWindowMs / 1000.0));
}

void SoftwareUpdater::timedOut(const QString& detail) {
    fail(failure(UpdaterError::Kind::network, detail));
}

void SoftwareUpdater::downloadProgress() {
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    received_ += chunk.size();
    // Refused as soon as it passes the announced length (itself within the largest accepted):
    // a server that sends forever fills nothing.
    if (received_ > item_->enclosure->length) {
        fail(failure(UpdaterError::Kind::downloadTooLong));
        return;
    }
    // The chunk is written after the length check: with 1000 bytes announced and 900 received, a
    // chunk of 200 is refused whole. The error text is read before fail drops the staged file.
    if (!staged_->append(chunk)) {
        fail(failure(UpdaterError::Kind::installFailed, staged_->errorString()));
        return;
    }
    driver_.showDownloadDidReceiveData(chunk.size());
}

void SoftwareUpdater::downloadFinished() {
    // Kept in a local because downloadProgress may fail and clear reply_. Bytes still waiting must
    // be read before the payload is checked.
    HttpReply* reply = reply_;
    if (reply->bytesAvailable() > 0) downloadProgress();
    if (stage_ != Stage::downloading) return;  // refused while reading the rest
    rateCheck_.stop();
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != HttpErrorKind::none) {
        fail(failure(UpdaterError::Kind::network, reply->errorString()));
        return;
    }
    driver_.showDownloadDidStartExtractingUpdate();
    if (auto prepared = prepareExecutable(); !prepared) {
        fail(prepared.error());
        return;
    }
    driver_.showExtractionReceivedProgress(1.0);
    stage_ = Stage::ready;
    driver_.showReadyToInstallAndRelaunch(
        UpdateReply<UpdateAnswer>(inSession(&SoftwareUpdater::readyAnswered)));
}

// Turns the staged download into executable_. The payload is verified before any of it is
// unpacked, with the digest computed while the bytes arrived.
std::expected<void, UpdaterError> SoftwareUpdater::prepareExecutable() {
    bool packed = false;
    const QByteArray digest = staged_->sha256Hex();
    auto checked = staged_->withBytes([&](std::span<const char> payload) {
        packed = PayloadVerifier::isPacked(payload);
        return PayloadVerifier::verify(payload, digest, *item_->enclosure,
                                       configuration_.publicKey);
    });
    if (!checked) return checked;
    if (!packed) {
        // An uncompressed payload is already the executable, so its file changes owner without a
        // copy.
        executable_ = staged_->take();
        staged_.reset();
        return {};
    }
    auto unpacked = UpdateInstaller::createBeside(configuration_.installedExecutable);
    if (!unpacked) return std::unexpected(unpacked.error());
    QTemporaryFile& out = **unpacked;
    auto written = staged_->withBytes([&out](std::span<const char> payload) {
        return PayloadVerifier::unpack(payload, [&out](std::span<const char> piece) {
            // A short write, as on a full disk, returns false and so stops the unpacking as
            // failed.
            return out.write(piece.data(), static_cast<qint64>(piece.size())) ==
                   static_cast<qint64>(piece.size());
        });
    });
    if (!written) return written;
    // Set only after the whole content is written, so a failed unpacking leaves executable_ empty.
    executable_ = std::move(*unpacked);
    dropStaged();
    return {};
}

void SoftwareUpdater::readyAnswered(UpdateAnswer answer) {
    if (stage_ != Stage::ready) return;
    if (answer == UpdateAnswer::install) {
        install();
        return;
    }
    endSession();
}

void SoftwareUpdater::install() {
    stage_ = Stage::installing;
    // The driver gets an empty signal here, so it has no callback for ending the session during
    // the install.
    driver_.showInstallingUpdate(false, UpdateSignal());
    auto installed = UpdateInstaller::install(*executable_, configuration_.installedExecutable);
    if (!installed) {
        UpdaterError error = installed.error();
        error.releasePage = item_->infoURL;
        fail(error);
        return;
    }
    dropStaged();
    executable_.reset();
    if (configuration_.relaunch) configuration_.relaunch(configuration_.installedExecutable);
    driver_.showUpdateInstalledAndRelaunched(true,
                                             UpdateSignal(inSession(&SoftwareUpdater::endSession)));
}

void SoftwareUpdater::fail(UpdaterError error) {
    abortReply();
    dropStaged();
    executable_.reset();
    // Decided before stage_ changes below. A background check that fails while fetching the feed
    // is just logged, but once an update has been offered the user sees the error.
    const bool tellUser = userInitiated_ || stage_ != Stage::checking;
    if (!error.releasePage && item_) error.releasePage = item_->infoURL;
    qCWarning(updaterLog, "Update failed: %s", qPrintable(error.logText()));
    if (!tellUser) {
        endSession();
        return;
    }
    stage_ = Stage::found;  // waiting for the acknowledgement
    driver_.showUpdaterError(error, UpdateSignal(inSession(&SoftwareUpdater::endSession)));
}

void SoftwareUpdater::endSession() {
    // Makes a repeated call harmless, including one the driver makes from
    // dismissUpdateInstallation, since the stage is idle by then.
    if (stage_ == Stage::idle) return;
    abortReply();
    dropStaged();
    executable_.reset();
    stage_ = Stage::idle;
    item_.reset();
    ++session_;
    driver_.dismissUpdateInstallation();
    // A check by hand leaves a pending background timer running; after a background check the
    // timer is armed again.
    if (!userInitiated_ || !timer_.isActive()) scheduleNext();
}

void SoftwareUpdater::abortReply() {
    deadline_.stop();
    rateCheck_.stop();
    if (!reply_) return;
    HttpReply* reply = reply_;
    // Cleared and disconnected before the abort, so signals sent while aborting cannot re-enter
    // this object as a finished transfer.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void SoftwareUpdater::dropStaged() {
    // The temporary file goes with it.
    staged_.reset();
}

}  // namespace quorvel

#include "updater/SoftwareUpdater.h"

#include <QDir>
#include <QSettings>
#include <QUuid>

#include "platform/HttpClient.h"
#include "platform/HttpReply.h"
#include "updater/PayloadVerifier.h"
#include "updater/UpdateFeed.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdateUserDriver.h"
#include "updater/UpdaterLog.h"

namespace quorvel {

namespace {

constexpr int feedTimeoutMs = 30'000;
constexpr int downloadStallTimeoutMs = 60'000;
constexpr int firstCheckDelayMs = 10'000;  // launching comes first

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme().toLower() == QStringLiteral("https") &&
           !url.host().isEmpty();
}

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
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SoftwareUpdater::checkInBackground);
}

SoftwareUpdater::~SoftwareUpdater() {
    abortReply();
    dropStaged();
}

template <typename F>
auto SoftwareUpdater::inSession(F f) {
    return [this, session = session_, guard = QPointer<SoftwareUpdater>(this), f](auto... value) {
        if (guard && session == session_ && stage_ != Stage::idle) (this->*f)(value...);
    };
}

std::optional<QString> SoftwareUpdater::start() {
    if (!configuration_.feedURL.isEmpty() && !isHttps(configuration_.feedURL))
        return failure(UpdaterError::Kind::insecureFeedAddress).logText();
    if (!configuration_.feedURL.isEmpty() &&
        PayloadVerifier::publicKey(configuration_.publicKey).isEmpty())
        return failure(UpdaterError::Kind::noPublicKey).logText();
    started_ = true;
    scheduleNext();
    return std::nullopt;
}

void SoftwareUpdater::scheduleNext() {
    if (!started_ || configuration_.feedURL.isEmpty()) return;
    const qint64 wait = UpdateSchedule::millisecondsUntilNextCheck(
        schedule_.lastCheck(), QDateTime::currentDateTimeUtc(),
        configuration_.checkIntervalSeconds);
    timer_.start(static_cast<int>(std::clamp<qint64>(wait, firstCheckDelayMs, INT_MAX)));
}

void SoftwareUpdater::checkForUpdates() {
    if (isSessionActive()) {
        driver_.showUpdateInFocus();
        return;
    }
    beginCheck(true);
}

void SoftwareUpdater::checkInBackground() {
    if (isSessionActive()) return;
    beginCheck(false);
}

void SoftwareUpdater::beginCheck(bool userInitiated) {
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
    schedule_.setLastCheck(QDateTime::currentDateTimeUtc());
    HttpRequest request;
    request.url = configuration_.feedURL;
    request.transferTimeoutMs = feedTimeoutMs;
    request.fromNetworkOnly = true;
    reply_ = network_.send(request, this);
    connect(reply_, &HttpReply::readyRead, this, [this, reply = reply_.data()] {
        if (reply != reply_) return;
        feed_ += reply->readAll();
        if (feed_.size() > UpdateFeed::maxSize) fail(failure(UpdaterError::Kind::feedTooLarge));
    });
    connect(reply_, &HttpReply::finished, this, [this, reply = reply_.data()] {
        if (reply == reply_) feedArrived();
    });
}

void SoftwareUpdater::feedArrived() {
    HttpReply* reply = reply_;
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
    QDir().mkpath(configuration_.stagingFolder);
    staged_ =
        std::make_unique<QFile>(QDir(configuration_.stagingFolder)
                                    .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                              QStringLiteral(".download")));
    if (!staged_->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        fail(failure(UpdaterError::Kind::installFailed, staged_->errorString()));
        return;
    }
    stage_ = Stage::downloading;
    received_ = 0;
    driver_.showDownloadInitiated(UpdateSignal(inSession(&SoftwareUpdater::endSession)));
    driver_.showDownloadDidReceiveExpectedContentLength(enclosure.length);
    HttpRequest request;
    request.url = enclosure.url;
    request.transferTimeoutMs = downloadStallTimeoutMs;
    reply_ = network_.send(request, this);
    connect(reply_, &HttpReply::readyRead, this, [this, reply = reply_.data()] {
        if (reply == reply_) downloadProgress();
    });
    connect(reply_, &HttpReply::finished, this, [this, reply = reply_.data()] {
        if (reply == reply_) downloadFinished();
    });
}

void SoftwareUpdater::downloadProgress() {
    const QByteArray chunk = reply_->readAll();
    if (chunk.isEmpty()) return;
    received_ += chunk.size();
    // Refused as soon as it passes the announced length: a server that sends forever fills
    // nothing.
    if (received_ > item_->enclosure->length) {
        fail(failure(UpdaterError::Kind::downloadTooLong));
        return;
    }
    if (staged_->write(chunk) != chunk.size()) {
        fail(failure(UpdaterError::Kind::installFailed, staged_->errorString()));
        return;
    }
    driver_.showDownloadDidReceiveData(chunk.size());
}

void SoftwareUpdater::downloadFinished() {
    HttpReply* reply = reply_;
    if (reply->bytesAvailable() > 0) downloadProgress();
    if (stage_ != Stage::downloading) return;  // refused while reading the rest
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() != HttpErrorKind::none) {
        fail(failure(UpdaterError::Kind::network, reply->errorString()));
        return;
    }
    driver_.showDownloadDidStartExtractingUpdate();
    staged_->flush();
    staged_->seek(0);
    const QByteArray payload = staged_->readAll();
    if (auto verified =
            PayloadVerifier::verify(payload, *item_->enclosure, configuration_.publicKey);
        !verified) {
        fail(verified.error());
        return;
    }
    auto unpacked = PayloadVerifier::unpack(payload);
    if (!unpacked) {
        fail(unpacked.error());
        return;
    }
    executable_ = std::move(*unpacked);
    driver_.showExtractionReceivedProgress(1.0);
    stage_ = Stage::ready;
    driver_.showReadyToInstallAndRelaunch(
        UpdateReply<UpdateAnswer>(inSession(&SoftwareUpdater::readyAnswered)));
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
    driver_.showInstallingUpdate(false, UpdateSignal());
    auto installed = UpdateInstaller::install(executable_, configuration_.installedExecutable);
    if (!installed) {
        UpdaterError error = installed.error();
        error.releasePage = item_->infoURL;
        fail(error);
        return;
    }
    dropStaged();
    executable_.clear();
    if (configuration_.relaunch) configuration_.relaunch(configuration_.installedExecutable);
    driver_.showUpdateInstalledAndRelaunched(true,
                                             UpdateSignal(inSession(&SoftwareUpdater::endSession)));
}

void SoftwareUpdater::fail(UpdaterError error) {
    abortReply();
    dropStaged();
    executable_.clear();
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
    if (stage_ == Stage::idle) return;
    abortReply();
    dropStaged();
    executable_.clear();
    stage_ = Stage::idle;
    item_.reset();
    ++session_;
    driver_.dismissUpdateInstallation();
    if (!userInitiated_ || !timer_.isActive()) scheduleNext();
}

void SoftwareUpdater::abortReply() {
    if (!reply_) return;
    HttpReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void SoftwareUpdater::dropStaged() {
    if (!staged_) return;
    staged_->close();
    staged_->remove();
    staged_.reset();
}

}  // namespace quorvel

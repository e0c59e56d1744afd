/*
 * Answers a user's request to check for updates by first sending a HEAD request to the feed
 * address, if there is one. The status decides what follows: the controller's own check, or one of
 * two alerts. checking_ holds from the request until its result, so one probe is out at a time.
 * The controller and the network client are kept by reference and must outlive their use here.
 */
#include "updater/Updater.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/HttpClient.h"
#include "platform/HttpReply.h"
#include "updater/SoftwareUpdater.h"
#include "updater/UpdateBannerController.h"

namespace quorvel {

namespace {

Updater*& installed() {
    static Updater* updater = nullptr;
    return updater;
}

// The application's own texts, with "%@" values put in after the lookup.
QString text(const char* english, const QStringList& values = {}) {
    QString format = QCoreApplication::translate("Quorvel", english);
    for (const QString& value : values) {
        // Each value takes the first placeholder left, so a translation has to keep the values in
        // the English order: "%@ %@ is the newest version" with "App" and "2.1" starts "App 2.1".
        // Values without a placeholder are dropped.
        const qsizetype at = format.indexOf(QLatin1String("%@"));
        if (at < 0) break;
        format.replace(at, 2, value);
    }
    return format;
}

void showAlert(const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Information, title, title);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    box.addButton(text("OK"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace

Updater& Updater::shared() {
    Q_ASSERT_X(installed(), "Updater::shared", "the application makes the updater at launch");
    return *installed();
}

void Updater::setShared(Updater* updater) {
    installed() = updater;
}

Updater::Updater(UpdateBannerController& controller, HttpClient& network, Alert alert,
                 QObject* parent)
    : QObject(parent), controller_(controller), network_(network), alert_(std::move(alert)) {
    // probed() calls the alert without testing it, and an empty std::function would throw.
    if (!alert_) alert_ = showAlert;
}

Updater::~Updater() {
    // Another instance may have been installed since, so the pointer is cleared only when it is
    // this one.
    if (installed() == this) installed() = nullptr;
    if (probe_) probe_->abort();
}

void Updater::checkForUpdates() {
    if (checking_) return;
    const QUrl feed = controller_.updater().feedURL();
    if (feed.isEmpty()) {
        controller_.checkForUpdates();
        return;
    }
    checking_ = true;
    HttpRequest request;
    request.url = feed;
    request.method = HttpRequest::Method::head;
    request.fromNetworkOnly = true;
    request.transferTimeoutMs = probeTimeoutMs;
    HttpReply* reply = network_.send(request, this);
    // A QPointer turns null once the reply is deleted, so the destructor aborts only a reply that
    // still exists.
    probe_ = reply;
    // The transfer limit stops a stalled answer; this one also stops one that trickles.
    QTimer::singleShot(probeTimeoutMs + 1000, reply, [reply] { reply->abort(); });
    connect(reply, &HttpReply::finished, this, [this, reply] {
        // The reply is still emitting its signal here, so it is deleted later; its status can be
        // read until then.
        reply->deleteLater();
        probed(classify(reply->status()));
    });
    emit probing(feed);
}

Updater::ProbeResult Updater::classify(std::optional<int> httpStatus) {
    if (!httpStatus) return ProbeResult::failed;
    const int status = *httpStatus;
    // 405 and 501 refuse the HEAD method, not the address, so the full check still gets its
    // chance. A 403 or a 500 ends as failed.
    if ((status >= 200 && status <= 299) || status == 405 || status == 501)
        return ProbeResult::reachable;
    if (status == 404 || status == 410) return ProbeResult::nothingPublished;
    return ProbeResult::failed;
}

void Updater::probed(ProbeResult result) {
    // Cleared before the alert: the default one runs its own event loop until dismissed, and a new
    // check may start meanwhile.
    checking_ = false;
    switch (result) {
        case ProbeResult::reachable:
            controller_.checkForUpdates();
            return;
        case ProbeResult::nothingPublished:
            alert_(text("You’re up to date"),
                   text("%@ %@ is the newest version. %@ checks for updates on its own and will "
                        "let you know when there’s a new one.",
                        {appName(), appVersion(), appName()}));
            return;
        case ProbeResult::failed:
            alert_(text("Couldn’t check for updates"),
                   text("Check your internet connection and try again. %@ also checks on its own "
                        "about once a day.",
                        {appName()}));
            return;
    }
}

QString Updater::appName() {
    // Display names belong to QGuiApplication; with a plain QCoreApplication, or none, the cast
    // gives null and the application name is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString display = QGuiApplication::applicationDisplayName();
        if (!display.isEmpty()) return display;
    }
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("This app") : name;
}

QString Updater::appVersion() {
    return QCoreApplication::applicationVersion();
}

}  // namespace quorvel

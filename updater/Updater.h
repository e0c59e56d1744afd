#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

namespace quorvel {

class HttpClient;
class HttpReply;
class UpdateBannerController;

// The application's updater: the update layer started at launch with the update bar in front
// of it, and "Check for Updates…", which first asks the feed's server whether a feed is
// published at all, so that an unpublished or unreachable feed gets a short alert instead of
// the update layer's error window.
class Updater : public QObject {
    Q_OBJECT

public:
    enum class ProbeResult { reachable, nothingPublished, failed };
    // Shows an alert with a title and a text and returns when it is dismissed.
    using Alert = std::function<void(const QString& title, const QString& text)>;

    // The probe gives up after this long, so a check can never stay busy.
    static constexpr int probeTimeoutMs = 15'000;

    // The instance the application made at launch.
    static Updater& shared();
    static void setShared(Updater* updater);

    // Without an alert, a modal message box.
    Updater(UpdateBannerController& controller, HttpClient& network, Alert alert = {},
            QObject* parent = nullptr);
    ~Updater() override;

    UpdateBannerController& controller() { return controller_; }
    bool isChecking() const { return checking_; }

    // "Check for Updates…": does nothing while a probe it started is out.
    void checkForUpdates();

    // 200–299, 405 and 501 reach a server that has the feed (or does not do HEAD); 404 and 410
    // say nothing is published; anything else, or no HTTP answer, is a failure.
    static ProbeResult classify(std::optional<int> httpStatus);

    // The display name, else the name, else "This app".
    static QString appName();
    // The running version, or empty.
    static QString appVersion();

signals:
    // A probe went out (for the feed address given).
    void probing(const QUrl& feed);

private:
    void probed(ProbeResult result);

    UpdateBannerController& controller_;
    HttpClient& network_;
    Alert alert_;
    bool checking_ = false;
    QPointer<HttpReply> probe_;
};

}  // namespace quorvel

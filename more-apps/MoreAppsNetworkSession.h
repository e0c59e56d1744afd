#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <atomic>
#include <expected>

#include "more-apps/MoreAppsReply.h"

class QNetworkAccessManager;
class QThread;

namespace quorvel {

// The process's one network client for the feed: a QNetworkAccessManager on a thread of its
// own, with no disk cache and no cookies. A request gives up after 5 seconds without data and
// after 10 seconds in all; a body that grows past the feed's byte limit is cut off as it
// arrives. Made on first use and stopped when the application object goes away.
class MoreAppsNetworkSession : public QObject {
    Q_OBJECT

public:
    static MoreAppsNetworkSession& shared();

    // Sends a GET and waits for the whole answer. Any thread but the session's own; needs a
    // running application object.
    std::expected<MoreAppsReply, QString> send(const QNetworkRequest& request);

    static constexpr int resourceTimeoutMs = 10000;

private:
    MoreAppsNetworkSession();
    ~MoreAppsNetworkSession() override;
    static void stop();

    std::atomic<bool> stopped_ = false;
    QThread* thread_ = nullptr;
    QNetworkAccessManager* manager_ = nullptr;  // lives on thread_
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <expected>

#include "more-apps/MoreAppsReply.h"
#include "platform/HttpClient.h"

class QThread;

namespace quorvel {

// A network client for the feed on a thread of its own. A request gives up after 5 seconds
// without data and after 10 seconds in all; a body that grows past the feed's byte limit is cut
// off as it arrives.
class MoreAppsNetworkSession : public QObject {
    Q_OBJECT

public:
    // The process's one session, over the network module beside the program: made on first
    // use and stopped when the application object goes away.
    static MoreAppsNetworkSession& shared();

    // A session of its own over these engines; stopped when it goes, which must be after every
    // request it carries has returned.
    explicit MoreAppsNetworkSession(HttpClient::EngineSource engines);
    ~MoreAppsNetworkSession() override;

    // Sends a GET and waits for the whole answer. Any thread but the session's own; needs a
    // running application object.
    std::expected<MoreAppsReply, QString> send(const HttpRequest& request);

    static constexpr int resourceTimeoutMs = 10000;

private:
    void stop();

    std::atomic<bool> stopped_ = false;
    QThread* thread_ = nullptr;
    HttpClient* client_ = nullptr;  // lives on thread_
};

}  // namespace quorvel

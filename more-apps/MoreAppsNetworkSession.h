#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <expected>
#include <memory>

#include "more-apps/MoreAppsReply.h"
#include "platform/HttpRequest.h"

namespace quorvel {

class HttpClient;
class PendingAnswer;

// Lets the loader, which waits for its answers on a worker thread, send through the
// application's one network client on the client's own thread. A request gives up after 5
// seconds without data and after 10 seconds in all (or the limit given); a body that grows past the
// feed's byte limit is cut off as it arrives.
class MoreAppsNetworkSession : public QObject {
    Q_OBJECT

public:
    // Made on the client's thread, which must run an event loop while requests are out.
    explicit MoreAppsNetworkSession(HttpClient& client, QObject* parent = nullptr,
                                    int resourceTimeoutMs = defaultResourceTimeoutMs);
    ~MoreAppsNetworkSession() override;

    // A session on the client's thread that goes with deleteLater() when its last owner lets go
    // of it, whichever thread that is on.
    static std::shared_ptr<MoreAppsNetworkSession> shared(HttpClient& client);

    // Sends a GET and waits for the whole answer, at most a little longer than the request's time
    // limit. Any thread but the client's own, where it would wait for itself: that call fails at
    // once.
    std::expected<MoreAppsReply, QString> send(const HttpRequest& request);

    // Ends the session before the client goes: requests still out end, and every later one
    // fails at once. On the client's thread; the destructor does it too.
    void stop();

    static constexpr int defaultResourceTimeoutMs = 10000;

private:
    void start(const HttpRequest& request, const std::shared_ptr<PendingAnswer>& answer);

    HttpClient& client_;
    const int resourceTimeoutMs_;
    std::atomic<bool> stopped_ = false;
};

}  // namespace quorvel

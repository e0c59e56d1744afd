#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <memory>

#include "platform/HttpEngine.h"

class QObject;

namespace quorvel {

class HttpReply;

// Sends HTTP requests through an engine it makes on first use, on the thread of that first use;
// every later call comes from the same thread. Nothing of the network is set up until then.
class HttpClient {
public:
    // Makes an engine on the calling thread, or says why it cannot.
    using EngineSource = std::function<std::expected<std::unique_ptr<HttpEngine>, QString>()>;

    explicit HttpClient(EngineSource source);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Whether requests can go out (the engine is made to tell). False when no engine can be
    // made; requests then finish at once with the reason.
    bool canSend();
    // Starts the request. The reply is the caller's (or `parent`'s); when no engine can be
    // made it is one that fails with the reason on the next turn of the event loop. Replies
    // still out when the client goes finish no more.
    HttpReply* send(const HttpRequest& request, QObject* parent = nullptr);

private:
    bool ensureEngine();

    EngineSource source_;
    std::unique_ptr<HttpEngine> engine_;
    QString unavailable_;
    bool tried_ = false;
};

}  // namespace quorvel

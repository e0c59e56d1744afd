#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <utility>

namespace quorvel {

// One HTTP request as the application sends it. Redirects are followed only when they are no
// less safe than the request (never from https to http).
struct HttpRequest {
    enum class Method { get, head };

    QUrl url;
    Method method = Method::get;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Gives up after this long without any data; 0 waits as long as the connection lasts.
    int transferTimeoutMs = 0;
    // Never answered from a cache.
    bool fromNetworkOnly = false;
    // Leaves no trace: the answer goes to no cache, and cookies are neither sent nor kept.
    bool storeNothing = false;
};

}  // namespace quorvel

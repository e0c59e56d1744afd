#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

namespace quorvel {

// What a transport brings back for one request: the body as received and the response.
struct MoreAppsReply {
    QByteArray body;
    // False when the answer did not come over HTTP; the other fields then mean nothing.
    bool isHttp = true;
    int status = 0;
    // The final address after any redirects; empty when the transport does not know it.
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;

    // The value of the named header, matched without regard to case; none when absent.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "platform/HttpRequest.h"

// The seam between HttpClient and what sends its requests: Qt Network in the program, anything a
// test needs in its place.
namespace quorvel {

enum class HttpErrorKind {
    none,
    // Stopped before it ended: aborted, or timed out.
    cancelled,
    other,
};

// Told of a transfer's progress, on the engine's thread.
class HttpTransferListener {
public:
    virtual void transferReadyRead() = 0;
    virtual void transferMetaDataChanged() = 0;
    virtual void transferFinished() = 0;

protected:
    ~HttpTransferListener() = default;
};

// One request under way. Every call on the engine's thread.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
    virtual QByteArray readAll() = 0;
    virtual qint64 bytesAvailable() const = 0;
    // The HTTP status; none until a response came, or when none did.
    virtual std::optional<int> status() const = 0;
    virtual std::optional<qint64> contentLength() const = 0;
    // The address last asked, after any redirects.
    virtual QUrl url() const = 0;
    virtual QList<std::pair<QByteArray, QByteArray>> headers() const = 0;
    virtual HttpErrorKind error() const = 0;
    virtual QString errorString() const = 0;
    // Stops the transfer; it finishes at once, cancelled.
    virtual void abort() = 0;
};

// Sends requests from the thread that made it.
class HttpEngine {
public:
    virtual ~HttpEngine() = default;
    // The listener hears of the transfer until the transfer is destroyed.
    virtual std::unique_ptr<HttpTransfer> start(const HttpRequest& request,
                                                HttpTransferListener& listener) = 0;
};

}  // namespace quorvel

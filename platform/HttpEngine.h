#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "platform/HttpRequest.h"

// What the network module and the application share. Everything here is inline and abstract,
// so that the module, loaded at run time, needs no symbol of the application and the
// application none of the module but its one entry point.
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

// The network module's one exported function: makes an engine on the calling thread. An update
// replaces the program, not the module beside it, so the name carries the version of the classes
// above: a program whose classes changed finds no engine in an older module, rather than calling
// into one built for other classes. Change the number with any change to them.
using HttpEngineMaker = HttpEngine* (*)();
inline constexpr char httpEngineMakerName[] = "quorvel_make_http_engine_1";

}  // namespace quorvel

/*
 * Puts off making the network engine until canSend() or send() first needs it, then hands each
 * request to an HttpReply fed by that engine.
 */
#include "platform/HttpClient.h"

#include "platform/HttpReply.h"
#include "platform/PlatformLog.h"

namespace quorvel {

HttpClient::HttpClient(EngineSource source) : source_(std::move(source)) {}

HttpClient::~HttpClient() = default;

bool HttpClient::ensureEngine() {
    if (!tried_) {
        // Set before the source is called, so the source runs at most once and a failure is final
        // for this client.
        tried_ = true;
        std::expected<std::unique_ptr<HttpEngine>, QString> made =
            source_ ? source_() : std::unexpected(QStringLiteral("No network engine."));
        // A source may also succeed with a null engine; that counts as a failure with a general
        // text.
        if (made && *made) {
            engine_ = std::move(*made);
        } else {
            unavailable_ = made ? QStringLiteral("No network engine.") : made.error();
            qCWarning(platformLog, "Quorvel: the network is unavailable: %s",
                      qPrintable(unavailable_));
        }
    }
    return engine_ != nullptr;
}

bool HttpClient::canSend() {
    return ensureEngine();
}

HttpReply* HttpClient::send(const HttpRequest& request, QObject* parent) {
    if (!ensureEngine()) return HttpReply::failed(unavailable_, parent);
    return HttpReply::start(*engine_, request, parent);
}

}  // namespace quorvel

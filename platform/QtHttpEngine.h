#pragma once

#include <memory>

#include "platform/HttpClient.h"
#include "platform/HttpEngine.h"

class QNetworkAccessManager;

namespace quorvel {

// The network engine over Qt Network: one QNetworkAccessManager with no disk cache, owned by
// the thread that made the engine.
class QtHttpEngine : public HttpEngine {
public:
    // Engines of this kind for an HttpClient, which makes its one engine on first use.
    static HttpClient::EngineSource source();

    QtHttpEngine();
    ~QtHttpEngine() override;

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request,
                                        HttpTransferListener& listener) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace quorvel

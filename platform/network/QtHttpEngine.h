#pragma once

#include <memory>

#include "platform/HttpEngine.h"

class QNetworkAccessManager;

namespace quorvel {

// The network engine over Qt Network: one QNetworkAccessManager with no disk cache, owned by
// the thread that made the engine. Lives in the network module; tests may link it directly.
class QtHttpEngine : public HttpEngine {
public:
    QtHttpEngine();
    ~QtHttpEngine() override;

    std::unique_ptr<HttpTransfer> start(const HttpRequest& request,
                                        HttpTransferListener& listener) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace quorvel

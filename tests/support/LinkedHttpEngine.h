#pragma once

#include <memory>

#include "platform/HttpClient.h"
#include "platform/network/QtHttpEngine.h"

namespace quorvel::test {

// Engines from the network engine linked into the test program, in place of the module the
// application loads from its own folder.
inline HttpClient::EngineSource linkedHttpEngine() {
    return []() -> std::expected<std::unique_ptr<HttpEngine>, QString> {
        return std::make_unique<QtHttpEngine>();
    };
}

}  // namespace quorvel::test

#pragma once

#include <optional>
#include <string>

#include "core/dock/Url.h"

namespace quorvel {

// Tells whether a file exists and where the application with a bundle identifier lives.
class FileLocator {
public:
    virtual ~FileLocator() = default;
    virtual bool fileExists(const Url& url) const = 0;
    virtual std::optional<Url> appURL(const std::string& bundleID) const = 0;
};

}  // namespace quorvel

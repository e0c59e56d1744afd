#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "core/dock/FileLocator.h"

namespace quorvel {

// Answers each question about a file or an app once, passing it on to `locator` the first time.
// For one search over many profiles: profiles are mostly variants of one Dock, so the same few
// hundred files are asked about again for every profile, and each answer is a call into the
// file system. Within one search the files are taken as they were when first asked about, as
// if the search took no time; keep one no longer than a search, or moved apps go unseen.
class RememberedFiles final : public FileLocator {
public:
    explicit RememberedFiles(const FileLocator& locator) : locator_(locator) {}

    bool fileExists(const Url& url) const override {
        const auto known = exists_.find(url.absoluteString());
        if (known != exists_.end()) return known->second;
        const bool exists = locator_.fileExists(url);
        exists_.emplace(url.absoluteString(), exists);
        return exists;
    }

    std::optional<Url> appURL(const std::string& bundleID) const override {
        const auto known = apps_.find(bundleID);
        if (known != apps_.end()) return known->second;
        std::optional<Url> place = locator_.appURL(bundleID);
        apps_.emplace(bundleID, place);
        return place;
    }

private:
    const FileLocator& locator_;
    mutable std::unordered_map<std::string, bool> exists_;
    mutable std::unordered_map<std::string, std::optional<Url>> apps_;
};

}  // namespace quorvel

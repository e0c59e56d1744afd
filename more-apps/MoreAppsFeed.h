#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "more-apps/MoreAppsEntry.h"

namespace quorvel {

// The feed document of the maker's other apps: a format number and the entries in feed order.
struct MoreAppsFeed {
    std::int64_t schema = 1;
    std::vector<MoreAppsEntry> apps;

    bool operator==(const MoreAppsFeed&) const = default;

    // Throws DecodingError for a missing key or a value of the wrong type anywhere; one bad
    // entry spoils the whole document. Keys the format does not name are ignored.
    static MoreAppsFeed fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;
};

}  // namespace quorvel

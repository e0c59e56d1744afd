#include "more-apps/MoreAppsFeed.h"

#include <nlohmann/json.hpp>

#include "core/CodingError.h"
#include "core/JsonMembers.h"

namespace quorvel {

namespace {

const nlohmann::json& required(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = JsonMembers::find(object, key);
    if (!value) {
        throw DecodingError(DecodingError::Kind::keyNotFound, std::string(key),
                            "Missing " + std::string(key) + ".");
    }
    return *value;
}

}  // namespace

MoreAppsFeed MoreAppsFeed::fromJson(const nlohmann::json& json) {
    JsonMembers::requireObject(json, "");
    MoreAppsFeed feed;
    feed.schema = JsonMembers::integer(required(json, "schema"), "schema");
    const auto& apps = JsonMembers::array(required(json, "apps"), "apps");
    feed.apps.reserve(apps.size());
    for (std::size_t index = 0; index < apps.size(); ++index)
        feed.apps.push_back(MoreAppsEntry::fromJson(apps[index], "apps." + std::to_string(index)));
    return feed;
}

nlohmann::json MoreAppsFeed::toJson() const {
    nlohmann::json entries = nlohmann::json::array();
    for (const MoreAppsEntry& entry : apps) entries.push_back(entry.toJson());
    return {{"schema", schema}, {"apps", std::move(entries)}};
}

}  // namespace quorvel

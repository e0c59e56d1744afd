#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <vector>

#include "more-apps/MoreAppsEntry.h"

namespace quorvel {

// The feed document of the maker's other apps: a format number and the entries in feed order.
struct MoreAppsFeed {
    std::int64_t schema = 1;
    std::vector<MoreAppsEntry> apps;

    bool operator==(const MoreAppsFeed&) const = default;

    // Throws MoreAppsError::notJSON for a missing key or a value of the wrong type anywhere; one
    // bad entry spoils the whole document. Keys the format does not name are ignored.
    static MoreAppsFeed fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

}  // namespace quorvel

#pragma once

#include <QString>
#include <optional>

namespace quorvel {

// Where the entries shown came from.
enum class MoreAppsSource { network, cache, bundled, none };

// "network", "cache", "bundled", "none".
QString rawValue(MoreAppsSource source);
// The case of one of the four raw values; none for any other text.
std::optional<MoreAppsSource> moreAppsSource(const QString& rawValue);

}  // namespace quorvel

/*
 * Converts a source to its text and back through one shared table, so both directions agree; the
 * lookup from text is case-sensitive, and an unlisted string such as "Cache" gives no value.
 */
#include "more-apps/MoreAppsSource.h"

#include <array>

namespace quorvel {

namespace {
constexpr std::array<std::pair<MoreAppsSource, const char*>, 4> names{{
    {MoreAppsSource::network, "network"},
    {MoreAppsSource::cache, "cache"},
    {MoreAppsSource::bundled, "bundled"},
    {MoreAppsSource::none, "none"},
}};
}  // namespace

QString rawValue(MoreAppsSource source) {
    for (const auto& [value, name] : names) {
        if (value == source) return QString::fromLatin1(name);
    }
    return QStringLiteral("none");
}

std::optional<MoreAppsSource> moreAppsSource(const QString& raw) {
    for (const auto& [value, name] : names) {
        if (raw == QLatin1String(name)) return value;
    }
    return std::nullopt;
}

}  // namespace quorvel

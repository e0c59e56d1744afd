/*
 * Converts the feed document between JSON and its struct, leaving each entry to MoreAppsEntry,
 * whose exceptions pass straight through.
 */
#include "more-apps/MoreAppsFeed.h"

#include <QJsonArray>
#include <limits>

#include "more-apps/MoreAppsError.h"

namespace quorvel {

MoreAppsFeed MoreAppsFeed::fromJson(const QJsonValue& json) {
    // A value that is no object converts to an empty one, so the lookups below may run before the
    // check.
    const QJsonObject object = json.toObject();
    const QJsonValue schema = object.value(QLatin1String("schema"));
    const QJsonValue apps = object.value(QLatin1String("apps"));
    // A whole number within 64 bits: 1.5, 1e400, true and "1" are not.
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    // toInteger() returns the given default when the number is not whole or does not fit, so the
    // smallest 64-bit value serves as the failure mark and is itself refused. Other whole numbers
    // pass, whatever format they name.
    if (!json.isObject() || !schema.isDouble() || schema.toInteger(notWhole) == notWhole ||
        !apps.isArray())
        throw MoreAppsError::notJSON();
    MoreAppsFeed feed;
    feed.schema = schema.toInteger();
    const QJsonArray entries = apps.toArray();
    feed.apps.reserve(static_cast<std::size_t>(entries.size()));
    for (const QJsonValue& entry : entries) feed.apps.push_back(MoreAppsEntry::fromJson(entry));
    return feed;
}

QJsonObject MoreAppsFeed::toJson() const {
    QJsonArray entries;
    for (const MoreAppsEntry& entry : apps) entries.append(entry.toJson());
    return {{QStringLiteral("schema"), static_cast<qint64>(schema)},
            {QStringLiteral("apps"), entries}};
}

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

#include "more-apps/MoreAppsEntry.h"
#include "more-apps/MoreAppsFeed.h"

namespace quorvel::test {

// A valid entry on the maker's site.
MoreAppsEntry validEntry(const QString& id);
// A valid feed of `count` entries "app-0", "app-1", ...
MoreAppsFeed validFeed(int count);
QByteArray documentOf(const MoreAppsFeed& feed);
QByteArray documentOf(const nlohmann::json& json);
// The feed as JSON a test can bend out of shape.
nlohmann::json jsonOf(const MoreAppsFeed& feed);
// A valid feed document of exactly `bytes` bytes (spaces fill it out), with `count` entries.
QByteArray paddedDocument(int count, qsizetype bytes);

std::string str(const QString& text);

}  // namespace quorvel::test

#pragma once

#include <QByteArray>
#include <QList>
#include <expected>

#include "updater/UpdateItem.h"
#include "updater/UpdaterError.h"

namespace quorvel {

// The release feed: an RSS 2.0 document with one item per release. Besides RSS's title, link
// and description (with a "format" attribute), an item carries in the update namespace
// (any prefix) "version", "shortVersionString", "releaseNotesLink", "fullReleaseNotesLink",
// "criticalUpdate", "informationalUpdate", and an enclosure with "url", "length", "sha256"
// and "edSignature".
class UpdateFeed {
public:
    static constexpr qint64 maxSize = 1024 * 1024;

    // The feed's usable items in the feed's order. Items without a version, and items without
    // an https download unless they only inform, are left out; links that are not https are
    // dropped. A document type declaration is refused, so no entity is ever expanded.
    static std::expected<QList<UpdateItem>, UpdaterError> parse(const QByteArray& document);

    // The newest item strictly newer than `running` and newer than `skipped` (when given).
    static std::optional<UpdateItem> best(const QList<UpdateItem>& items, const QString& running,
                                          const std::optional<QString>& skipped);
};

}  // namespace quorvel

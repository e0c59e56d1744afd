/*
 * Answers which bundle stands at a path from a kept reading while the Info.plist has the same time
 * and size, and parses the file again otherwise.
 */
#include "platform/BundleCache.h"

#include <QFileInfo>

#include "platform/PlatformError.h"
#include "platform/PlatformLog.h"

namespace quorvel {

std::optional<AppBundle> BundleCache::bundleAt(const QString& path) {
    const QFileInfo info(path + QStringLiteral("/Contents/Info.plist"));
    if (!info.isFile()) {
        // With the entry dropped, a plist that comes back is parsed afresh even if it carries its
        // old time.
        entries_.remove(path);
        return std::nullopt;
    }
    const QDateTime modified = info.lastModified();
    auto found = entries_.constFind(path);
    // The size is compared too, since a rewrite can leave the time unchanged.
    if (found != entries_.constEnd() && found->modified == modified && found->size == info.size()) {
        return found->bundle;
    }
    Entry entry{modified, info.size(), std::nullopt};
    try {
        entry.bundle = AppBundle::read(path);
    } catch (const PlatformError& error) {
        // An unreadable bundle is no application; it is looked at again once its file changes.
        qCDebug(platformLog) << "Not an application bundle:" << path << error.what();
    }
    entries_.insert(path, entry);
    return entry.bundle;
}

}  // namespace quorvel

/*
 * Finds a bundle by identifier regardless of case; the first one added wins, and an empty
 * identifier matches nothing.
 */
#include "platform/fake/MemoryAppDirectory.h"

namespace quorvel {

std::optional<AppBundle> MemoryAppDirectory::find(const QString& bundleIdentifier) const {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    for (const AppBundle& bundle : bundles_) {
        if (bundle.bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive) == 0) {
            return bundle;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel

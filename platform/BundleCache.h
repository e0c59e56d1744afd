#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

#include "platform/AppBundle.h"

namespace quorvel {

// Bundles read once and read again only when their Info.plist changes, so that lookups and the
// running-application poll do not parse the same files over and over. Main thread only.
class BundleCache {
public:
    // The bundle at `path`; nothing when it is not a readable bundle.
    std::optional<AppBundle> bundleAt(const QString& path);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        std::optional<AppBundle> bundle;
    };
    QHash<QString, Entry> entries_;
};

}  // namespace quorvel

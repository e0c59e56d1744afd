#pragma once

#include <QStringList>

#include "platform/AppDirectory.h"
#include "platform/BundleCache.h"

namespace quorvel {

// The applications in a list of folders (QUORVEL_APPLICATIONS_PATH, default
// ~/Applications:/Applications). Each folder is read in name order; a bundle counts where it
// stands in the folder or one level down (as in Applications/Utilities). Folders that are not
// bundles deeper down, and the insides of bundles, are not searched. Main thread only.
class BundleDirectory : public AppDirectory {
public:
    explicit BundleDirectory(QStringList folders);
    // The folders of QUORVEL_APPLICATIONS_PATH, or the default when it is unset or empty.
    static QStringList searchPath();
    static BundleDirectory fromEnvironment() { return BundleDirectory(searchPath()); }

    const QStringList& folders() const { return folders_; }

    std::optional<AppBundle> find(const QString& bundleIdentifier) const override;
    std::vector<AppBundle> bundles() const override;
    bool canSearch() const override;

private:
    // Calls `visit` with each bundle in search order until it returns true.
    template <typename Visit>
    void walk(Visit visit) const;

    QStringList folders_;
    mutable BundleCache cache_;
};

}  // namespace quorvel

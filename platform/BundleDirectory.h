#pragma once

#include <QHash>
#include <QStringList>
#include <ctime>
#include <vector>

#include "platform/AppDirectory.h"
#include "platform/BundleCache.h"

namespace quorvel {

// The applications in a list of folders (QUORVEL_APPLICATIONS_PATH, default
// ~/Applications:/Applications). Each folder is read in name order; a bundle counts where it
// stands in the folder or one level down (as in Applications/Utilities). Folders that are not
// bundles deeper down, and the insides of bundles, are not searched. The folders are listed once
// and again only when one of them changes (its modification time), not at every lookup; a bundle
// whose Info.plist changes in place is read again when it is found, and an identifier given to a
// bundle in place is found once a folder changes. Main thread only.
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
    // The bundle folders found by listing the folders, and what was listed.
    struct Index {
        struct Listed {
            QString path;
            bool exists = false;
            timespec modified{};
        };
        std::vector<Listed> listed;  // the search folders and the plain folders inside them
        // A folder changed so shortly before the listing that a change right after it could
        // carry the same time: listed again at the next lookup.
        bool racy = false;
        QStringList bundles;  // in search order
        // Lower-cased identifier → the first bundle with it.
        QHash<QString, QString> firstWithIdentifier;
    };

    // The index, listed again when a listed folder changed since.
    const Index& index() const;
    // Reads every bundle of the index again where its Info.plist changed; true when any did.
    bool refreshIdentifiers() const;
    static Index::Listed listedFolder(const QString& path);

    QStringList folders_;
    mutable BundleCache cache_;
    mutable std::optional<Index> index_;
};

}  // namespace quorvel

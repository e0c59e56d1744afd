/*
 * Turns a list of folders into an index of application bundles that can be searched by identifier.
 * index() returns the kept listing while the folders' times still agree with it; otherwise it
 * lists them again and has refreshIdentifiers() map each lower-cased identifier to its first
 * bundle. find() and bundles() start from that index and fetch the bundles themselves through the
 * shared cache_. These const methods update the mutable index_ and cache_, and index() has to run
 * before anything reads index_.
 */
#include "platform/BundleDirectory.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

namespace {

QString expandHome(const QString& entry) {
    if (entry == QLatin1String("~")) return QDir::homePath();
    // mid(1) keeps the slash, so "~/Apps" becomes the home path followed by "/Apps". A form such
    // as "~other" is left as it stands.
    if (entry.startsWith(QLatin1String("~/"))) return QDir::homePath() + entry.mid(1);
    return entry;
}

QFileInfoList entriesByName(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

}  // namespace

BundleDirectory::BundleDirectory(QStringList folders) {
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        // A relative folder is resolved against the working directory at construction, so a later
        // change of directory does not move the search.
        folders_ << QDir::cleanPath(QFileInfo(expandHome(folder)).absoluteFilePath());
    }
}

QStringList BundleDirectory::searchPath() {
    const QString value = qEnvironmentVariable("QUORVEL_APPLICATIONS_PATH");
    if (value.isEmpty()) {
        return {QDir::homePath() + QStringLiteral("/Applications"),
                QStringLiteral("/Applications")};
    }
    QStringList folders;
    // Empty parts are skipped: "~/Apps::/opt" gives two folders.
    for (const QString& entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << expandHome(entry);
    }
    return folders;
}

// A missing folder, or a file in its place, gives exists = false and a zero time. It is still
// recorded, so its later appearance shows as a difference and causes a new listing.
BundleDirectory::Index::Listed BundleDirectory::listedFolder(const QString& path) {
    Index::Listed listed{path, false, {}};
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        listed.exists = true;
        listed.modified = info.st_mtim;
    }
    return listed;
}

const BundleDirectory::Index& BundleDirectory::index() const {
    if (index_ && !index_->racy) {
        bool current = true;
        for (const Index::Listed& listed : index_->listed) {
            const Index::Listed now = listedFolder(listed.path);
            if (now.exists != listed.exists || now.modified.tv_sec != listed.modified.tv_sec ||
                now.modified.tv_nsec != listed.modified.tv_nsec) {
                current = false;
                break;
            }
        }
        if (current) return *index_;
    }
    Index index;
    timespec started{};
    ::clock_gettime(CLOCK_REALTIME, &started);
    for (const QString& folder : folders_) {
        // The time is taken before the entries are read. A change between the two steps then
        // leaves an older time in the index, and the next lookup notices it; the other order would
        // hide the change.
        index.listed.push_back(listedFolder(folder));
        for (const QFileInfo& entry : entriesByName(folder)) {
            const QString path = QDir::cleanPath(entry.absoluteFilePath());
            if (AppBundle::hasBundleExtension(entry.fileName())) {
                index.bundles << path;
                continue;
            }
            index.listed.push_back(listedFolder(path));
            for (const QFileInfo& inner : entriesByName(path)) {
                if (AppBundle::hasBundleExtension(inner.fileName())) {
                    index.bundles << QDir::cleanPath(inner.absoluteFilePath());
                }
            }
        }
    }
    // For a listing begun in second 100, a folder changed in second 99 or later makes the index
    // racy, while one changed in second 98 does not.
    for (const Index::Listed& listed : index.listed) {
        // File times come from a clock that advances in ticks of a few milliseconds.
        if (listed.exists && listed.modified.tv_sec >= started.tv_sec - 1) index.racy = true;
    }
    index_ = std::move(index);
    // Must follow the assignment above, because it reads the bundle paths from index_.
    refreshIdentifiers();
    return *index_;
}

bool BundleDirectory::refreshIdentifiers() const {
    QHash<QString, QString> first;
    for (const QString& path : index_->bundles) {
        const std::optional<AppBundle> bundle = cache_.bundleAt(path);
        if (!bundle) continue;
        const QString key = bundle->bundleIdentifier.toLower();
        // The paths come in search order, so keeping the first one lets an earlier folder win over
        // a later one with the same identifier.
        if (!first.contains(key)) first.insert(key, path);
    }
    // The whole maps are compared: a bundle that was read again but kept its identifier counts as
    // no change.
    const bool changed = first != index_->firstWithIdentifier;
    index_->firstWithIdentifier = std::move(first);
    return changed;
}

std::optional<AppBundle> BundleDirectory::find(const QString& bundleIdentifier) const {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    // Bundle identifiers are matched without regard to letter case, as the platform does.
    const QString key = bundleIdentifier.toLower();
    // The map may be older than the plist, so the identifier is checked again on the bundle just
    // fetched. Call it only after index() has filled index_.
    auto known = [&]() -> std::optional<AppBundle> {
        const QString path = index_->firstWithIdentifier.value(key);
        if (path.isEmpty()) return std::nullopt;
        std::optional<AppBundle> bundle = cache_.bundleAt(path);
        if (!bundle || bundle->bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive)) {
            return std::nullopt;
        }
        return bundle;
    };
    const bool listed = index().firstWithIdentifier.contains(key);
    if (std::optional<AppBundle> bundle = known()) return bundle;
    // The bundle changed in place, which no folder's time shows: every bundle is read again.
    if (listed && refreshIdentifiers()) return known();
    return std::nullopt;
}

std::vector<AppBundle> BundleDirectory::bundles() const {
    std::vector<AppBundle> all;
    for (const QString& path : index().bundles) {
        if (std::optional<AppBundle> bundle = cache_.bundleAt(path)) all.push_back(*bundle);
    }
    return all;
}

// Asks the disk directly and builds no index, so it stays cheap before the first lookup.
bool BundleDirectory::canSearch() const {
    for (const QString& folder : folders_) {
        if (QFileInfo(folder).isDir()) return true;
    }
    return false;
}

}  // namespace quorvel

#include "platform/BundleDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

namespace {

QString expandHome(const QString& entry) {
    if (entry == QLatin1String("~")) return QDir::homePath();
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
    for (const QString& entry : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        folders << expandHome(entry);
    }
    return folders;
}

template <typename Visit>
void BundleDirectory::walk(Visit visit) const {
    auto visitEntry = [&](const QFileInfo& entry) {
        if (!AppBundle::hasBundleExtension(entry.fileName())) return false;
        auto bundle = cache_.bundleAt(QDir::cleanPath(entry.absoluteFilePath()));
        return bundle && visit(*bundle);
    };
    for (const QString& folder : folders_) {
        for (const QFileInfo& entry : entriesByName(folder)) {
            if (AppBundle::hasBundleExtension(entry.fileName())) {
                if (visitEntry(entry)) return;
                continue;
            }
            for (const QFileInfo& inner : entriesByName(entry.absoluteFilePath())) {
                if (visitEntry(inner)) return;
            }
        }
    }
}

std::optional<AppBundle> BundleDirectory::find(const QString& bundleIdentifier) const {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    std::optional<AppBundle> found;
    walk([&](const AppBundle& bundle) {
        // Bundle identifiers are matched without regard to letter case, as the platform does.
        if (bundle.bundleIdentifier.compare(bundleIdentifier, Qt::CaseInsensitive) != 0)
            return false;
        found = bundle;
        return true;
    });
    return found;
}

std::vector<AppBundle> BundleDirectory::bundles() const {
    std::vector<AppBundle> all;
    walk([&](const AppBundle& bundle) {
        all.push_back(bundle);
        return false;
    });
    return all;
}

bool BundleDirectory::canSearch() const {
    for (const QString& folder : folders_) {
        if (QFileInfo(folder).isDir()) return true;
    }
    return false;
}

}  // namespace quorvel

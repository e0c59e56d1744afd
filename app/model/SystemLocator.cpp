/*
 * Answers whether a file exists, where an app bundle lies and which icon a tile gets. Bundles are
 * looked up in the directory given at construction, while icons come from a source installed at
 * run time and are kept in one cache that belongs to the process, not to an instance.
 */
#include "app/model/SystemLocator.h"

#include <filesystem>
#include <unordered_map>

#include "platform/AppDirectory.h"
#include "platform/BundleDirectory.h"

namespace quorvel {

namespace {

struct IconCache {
    SystemLocator::IconSource source;
    std::unordered_map<std::string, QVariant> icons;
};

IconCache& iconCache() {
    // Never deleted, so the kept images are not destroyed during static teardown.
    static auto* cache = new IconCache;
    return *cache;
}

bool existsAt(const std::string& path) {
    // With the error code overload, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

SystemLocator::SystemLocator()
    : SystemLocator(std::make_shared<BundleDirectory>(BundleDirectory::fromEnvironment())) {}

SystemLocator::SystemLocator(std::shared_ptr<const AppDirectory> applications)
    : applications_(std::move(applications)) {}

bool SystemLocator::fileExists(const Url& url) const {
    return existsAt(url.path());
}

std::optional<Url> SystemLocator::appURL(const std::string& bundleID) const {
    if (bundleID.empty() || !applications_) return std::nullopt;
    const std::optional<AppBundle> bundle = applications_->find(QString::fromStdString(bundleID));
    if (!bundle || bundle->path.isEmpty()) return std::nullopt;
    return Url::fromFilePath(bundle->path.toStdString(), true);
}

std::optional<QVariant> SystemLocator::icon(const DockTile& tile) {
    if (!tile.url || !tile.url->isFileUrl()) return std::nullopt;
    const std::string path = tile.url->path();
    // Checked on every call, before the cache, so a removed file loses its icon at once.
    if (!existsAt(path)) return std::nullopt;
    IconCache& cache = iconCache();
    if (auto it = cache.icons.find(path); it != cache.icons.end()) return it->second;
    // An empty value, unlike nullopt, says that the file exists. It is not cached, so a source
    // installed later is still asked for this path.
    if (!cache.source) return QVariant();
    QVariant image = cache.source(QString::fromStdString(path));
    cache.icons.emplace(path, image);
    return image;
}

void SystemLocator::setIconSource(IconSource source) {
    // Icons already kept stay as the earlier source made them.
    iconCache().source = std::move(source);
}

}  // namespace quorvel

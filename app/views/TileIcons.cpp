/*
 * Finds a tile's file icon through a cache keyed by path, and holds the one shared instance that
 * tile views reach through installed().
 */
#include "app/views/TileIcons.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

namespace {

std::shared_ptr<TileIcons>& current() {
    static std::shared_ptr<TileIcons> icons;
    return icons;
}

bool existsAt(const std::string& path) {
    std::error_code error;
    // With an error code, a failed check reads as "not there" instead of throwing.
    return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

std::optional<QIcon> TileIcons::icon(const DockTile& tile) {
    if (!tile.url || !tile.url->isFileUrl()) return std::nullopt;
    const std::string path = tile.url->path();
    if (!existsAt(path)) return std::nullopt;
    if (auto it = icons_.find(path); it != icons_.end()) return it->second;
    QIcon image = source_ ? source_->icon(QString::fromStdString(path)) : QIcon();
    // Null icons are kept too, so the source is not asked again.
    icons_.emplace(path, image);
    return image;
}

void TileIcons::install(std::shared_ptr<TileIcons> icons) {
    current() = std::move(icons);
}

TileIcons* TileIcons::installed() {
    // Borrowed pointer: a later install() may destroy the object.
    return current().get();
}

}  // namespace quorvel

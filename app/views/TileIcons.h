#pragma once

#include <QIcon>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/dock/DockTile.h"
#include "platform/FileIcons.h"

namespace quorvel {

// The icons the tile views draw, made from a file-icon source and kept for the run. Main
// thread only.
class TileIcons {
public:
    explicit TileIcons(std::shared_ptr<const FileIcons> source) : source_(std::move(source)) {}

    // The icon to draw for a tile: none when the tile has no local file or nothing exists at its
    // path any more (checked on every call, so a removed file loses its icon at once). Each
    // path's icon is made once and kept, so a file replaced at the same path keeps its first
    // icon.
    std::optional<QIcon> icon(const DockTile& tile);

    // The icons every tile view uses from now on; none (the start) means placeholders only.
    static void install(std::shared_ptr<TileIcons> icons);
    static TileIcons* installed();

private:
    std::shared_ptr<const FileIcons> source_;
    std::unordered_map<std::string, QIcon> icons_;
};

}  // namespace quorvel

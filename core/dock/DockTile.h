#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/dock/DockSection.h"
#include "core/dock/PlistValue.h"
#include "core/dock/Url.h"

namespace quorvel {

class FileLocator;

// A parsed, read-only view of one tile dictionary of the Dock. The layout keeps the dictionary
// itself, so whatever the Dock stored in a tile is written back unchanged.
struct DockTile {
    enum class Kind { app, folder, file, url, spacer, other };

    std::int64_t index = 0;  // position in its section's array; also the tile's id
    Kind kind = Kind::other;
    std::string label;
    std::optional<std::string> bundleID;
    std::optional<Url> url;

    bool operator==(const DockTile&) const = default;

    // Parses one element of a section array; never fails.
    DockTile(const PlistValue& element, std::int64_t index);
    DockTile() = default;

    std::int64_t id() const { return index; }
    // kind text, "|", then the standardised path of the URL, or the label when there is none.
    std::string identity() const;
    // The file a tile element refers to that preparing a layout checks is still there: the
    // file URL of any tile but a web link. Reads no more of the element than that, so the many
    // tiles that are there cost no label, identifier or kind.
    static std::optional<Url> fileToCheck(const PlistValue& element);
    // Whether a tile element is a gap: reads only its type, as counting a layout's items asks
    // this of every tile while a list paints.
    static bool isSpacer(const PlistValue& element);
    // The app's bundle identifier in a tile element, if it has one.
    static const std::string* bundleIDOf(const PlistValue& element);
    // True exactly when preparing the layout would leave this tile out.
    bool isMissing(const FileLocator& locator) const;
    // What preparing a layout does with a tile element: keeps it as it is, re-points it to where
    // its app moved, or leaves it out. Reads only the file and the app's identifier, as a match
    // asks this of hundreds of tiles per profile.
    enum class Fate { kept, moved, leftOut };
    static Fate fate(const PlistValue& element, const FileLocator& locator);

    // Tile dictionaries in the Dock's own form.
    static PlistValue app(const std::string& label, const std::string& path,
                          const std::string& bundleID);
    static PlistValue folder(const std::string& label, const std::string& path, std::int64_t showAs,
                             std::int64_t displayAs, std::int64_t arrangement);
    static PlistValue spacer(bool small);
    // The tile dictionary for an item dropped from the file manager, with the section it joins.
    static std::pair<PlistValue, DockSection> dropped(const std::string& path, bool isDirectory,
                                                      const std::optional<std::string>& bundleID);
};

std::string_view toString(DockTile::Kind kind);
std::optional<DockTile::Kind> dockTileKindFromString(std::string_view text);

}  // namespace quorvel

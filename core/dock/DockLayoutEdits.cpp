/*
 * Edits a Dock layout by value: moving, adding and removing each change a copy and return it, so
 * the layout they are called on stays as it was. They reach the tiles through sectionArray, and a
 * source index out of range gives back an unchanged copy. dropped turns a file path into a tile
 * and the section it belongs to, two of the things adding takes.
 */
#include <algorithm>

#include "core/dock/DockLayout.h"
#include "core/dock/UnicodeText.h"

namespace quorvel {

namespace {

// The section's array inside a copy of the layout, which this makes the layout's own; nullptr
// when the key is missing or holds something other than an array.
PlistValue::Array* sectionArray(DockLayout& layout, DockSection section) {
    DomainDictionary& values = layout.values.edit();
    auto entry = values.find(std::string(key(section)));
    return entry == values.end() ? nullptr : entry->second.ifArray();
}

std::int64_t count(const PlistValue::Array& array) {
    return static_cast<std::int64_t>(array.size());
}

}  // namespace

// `to` is the index the tile has afterwards, since the target is clamped against the array already
// shortened by one. With [A, B, C], moving 0 to 2 erases A, allows 0 to 2 as target and gives [B,
// C, A].
DockLayout DockLayout::moving(DockSection section, std::int64_t from, std::int64_t to) const {
    DockLayout result = *this;
    PlistValue::Array* array = sectionArray(result, section);
    if (!array || from < 0 || from >= count(*array)) return result;
    PlistValue tile = std::move((*array)[from]);
    array->erase(array->begin() + from);
    const std::int64_t target = std::clamp<std::int64_t>(to, 0, count(*array));
    array->insert(array->begin() + target, std::move(tile));
    return result;
}

DockLayout DockLayout::adding(const PlistValue& tile, DockSection section,
                              std::optional<std::int64_t> at) const {
    DockLayout result = *this;
    PlistValue::Array* existing = sectionArray(result, section);
    // The array is moved out of the copy and stored again only at the end, so nothing may return
    // in between. A missing section starts out empty and is created by that store.
    PlistValue::Array array = existing ? std::move(*existing) : PlistValue::Array{};

    std::int64_t position = at.value_or(count(array));
    const std::string identity = DockTile(tile, 0).identity();
    for (std::int64_t i = 0; i < count(array); ++i) {
        if (DockTile(array[i], i).identity() != identity) continue;
        array.erase(array.begin() + i);
        // `position` counts places before the erase, so it shifts when the old tile stood in front
        // of it. Adding B to [A, B, C] without `at` starts at 3, drops to 2 and gives [A, C, B].
        if (i < position) --position;
        break;
    }
    position = std::clamp<std::int64_t>(position, 0, count(array));
    array.insert(array.begin() + position, tile);
    result.values.edit()[std::string(key(section))] = PlistValue::array(std::move(array));
    return result;
}

DockLayout DockLayout::removing(DockSection section, std::int64_t index) const {
    DockLayout result = *this;
    PlistValue::Array* array = sectionArray(result, section);
    if (!array || index < 0 || index >= count(*array)) return result;
    array->erase(array->begin() + index);
    return result;
}

std::pair<PlistValue, DockSection> DockTile::dropped(const std::string& path, bool isDirectory,
                                                     const std::optional<std::string>& bundleID) {
    const Url url = Url::fromFilePath(path, isDirectory);
    const std::string name = url.lastComponentWithoutExtension();
    // An application bundle is a folder as well; it must still become an app tile.
    if (UnicodeText::lowercased(url.pathExtension()) == "app") {
        PlistValue tile = app(name, path, bundleID.value_or(""));
        // app always writes the key, so it is taken out again when there is no identifier to
        // store.
        if (!bundleID || bundleID->empty()) {
            tile.ifDictionary()->at("tile-data").ifDictionary()->erase("bundle-identifier");
        }
        return {std::move(tile), DockSection::apps};
    }
    if (isDirectory) return {folder(name, path, 0, 1, 1), DockSection::others};
    PlistValue::Dictionary fileData = {
        {"_CFURLString", PlistValue::string(url.absoluteString())},
        {"_CFURLStringType", PlistValue::integer(15)},
    };
    // The label keeps the extension here, unlike app and folder tiles, which use `name`.
    PlistValue::Dictionary tileData = {
        {"file-label", PlistValue::string(url.lastPathComponent())},
        {"file-data", PlistValue::dictionary(std::move(fileData))},
    };
    return {PlistValue::dictionary({
                {"tile-type", PlistValue::string("file-tile")},
                {"tile-data", PlistValue::dictionary(std::move(tileData))},
            }),
            DockSection::others};
}

}  // namespace quorvel

#include "core/dock/DockKey.h"
#include "core/dock/DockLayout.h"
#include "core/dock/FileLocator.h"

namespace quorvel {

namespace {

bool needsCheck(const DockTile& tile) {
    return tile.url && tile.url->isFileUrl() && tile.kind != DockTile::Kind::url;
}

// Where a tile's application lives now, when it is gone from its recorded place but the
// locator knows it by its bundle identifier.
std::optional<Url> newPlace(const std::string* bundleID, const FileLocator& locator) {
    if (!bundleID) return std::nullopt;
    std::optional<Url> found = locator.appURL(*bundleID);
    if (found && locator.fileExists(*found)) return found;
    return std::nullopt;
}

std::optional<Url> newPlace(const DockTile& tile, const FileLocator& locator) {
    return newPlace(tile.bundleID ? &*tile.bundleID : nullptr, locator);
}

// Re-points a tile dictionary to a new place, keeping everything else the Dock stored in it.
// The bookmark is dropped because it still points to the old place.
PlistValue repointed(const PlistValue& element, const Url& url) {
    PlistValue result = element;
    PlistValue::Dictionary* tile = result.ifDictionary();
    if (!tile) return result;
    auto data = tile->find("tile-data");
    if (data == tile->end() || !data->second.ifDictionary()) return result;
    PlistValue::Dictionary& tileData = *data->second.ifDictionary();

    PlistValue::Dictionary fileData;
    if (auto existing = tileData.find("file-data");
        existing != tileData.end() && existing->second.dictionaryValue()) {
        fileData = *existing->second.dictionaryValue();
    }
    fileData["_CFURLString"] = PlistValue::string(url.absoluteString());
    fileData["_CFURLStringType"] = PlistValue::integer(15);
    tileData["file-data"] = PlistValue::dictionary(std::move(fileData));
    tileData.erase("book");
    return result;
}

}  // namespace

bool DockTile::isMissing(const FileLocator& locator) const {
    if (!needsCheck(*this)) return false;
    if (locator.fileExists(*url)) return false;
    return !newPlace(*this, locator).has_value();
}

DockTile::Fate DockTile::fate(const PlistValue& element, const FileLocator& locator) {
    const std::optional<Url> file = fileToCheck(element);
    if (!file || locator.fileExists(*file)) return Fate::kept;
    return newPlace(bundleIDOf(element), locator) ? Fate::moved : Fate::leftOut;
}

DockLayout::Prepared DockLayout::prepared(const FileLocator& locator) const {
    // The values stay shared with this layout unless a tile is left out or moved: preparing
    // a layout whose files are all there copies nothing.
    Prepared result{*this, {}, {}};
    for (DockSection section : {DockSection::apps, DockSection::others}) {
        const std::string sectionKey(key(section));
        auto entry = values.find(sectionKey);
        if (entry == values.end()) continue;
        const PlistValue::Array* elements = entry->second.arrayValue();
        if (!elements) continue;

        std::optional<PlistValue::Array> kept;  // made at the first tile that does not stay
        for (std::size_t i = 0; i < elements->size(); ++i) {
            const PlistValue& element = (*elements)[i];
            const std::optional<Url> file = DockTile::fileToCheck(element);
            if (!file || locator.fileExists(*file)) {
                if (kept) kept->push_back(element);
                continue;
            }
            DockTile tile(element, static_cast<std::int64_t>(i));
            if (!kept) {
                kept.emplace(elements->begin(), elements->begin() + static_cast<std::ptrdiff_t>(i));
                kept->reserve(elements->size());
            }
            if (std::optional<Url> place = newPlace(tile, locator)) {
                kept->push_back(repointed(element, *place));
                result.moved.push_back(std::move(tile));
            } else {
                result.skipped.push_back(std::move(tile));
            }
        }
        if (kept) result.layout.values.edit()[sectionKey] = PlistValue::array(std::move(*kept));
    }
    return result;
}

}  // namespace quorvel

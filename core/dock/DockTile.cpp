/*
 * Reads tile dictionaries into DockTile and builds new ones. The constructor parses a whole
 * element, while fileToCheck, isSpacer and bundleIDOf read a single aspect through the same
 * helpers, so their answers have to stay in step with it. Those helpers pass nullptr along for a
 * missing value, which lets a lookup run through several levels and be tested once at the end.
 * app, folder and spacer go the other way and build dictionaries through tileValue.
 */
#include "core/dock/DockTile.h"

#include <array>

#include "core/dock/UnicodeText.h"

namespace quorvel {

namespace {

// In the order of DockTile::Kind, because toString uses the case's number as an index and
// dockTileKindFromString casts the index back. Kind::folder is 1, for example, and "folder" stands
// at 1; a new kind needs its text at the matching place.
constexpr std::array<std::string_view, 6> kindTexts = {"app", "folder", "file",
                                                       "url", "spacer", "other"};

// Keys of the tile dictionaries, made once: tiles are parsed often (every signature).
const std::string tileTypeKey = "tile-type";
const std::string tileDataKey = "tile-data";
const std::string bundleIDKey = "bundle-identifier";
const std::string fileDataKey = "file-data";
const std::string fileLabelKey = "file-label";
const std::string urlKey = "url";
const std::string labelKey = "label";
const std::string urlStringKey = "_CFURLString";
const std::string urlStringTypeKey = "_CFURLStringType";

const PlistValue* member(const PlistValue* dictionary, const std::string& key) {
    return dictionary ? dictionary->member(key) : nullptr;
}

// The text of a value, or nullptr when there is no value or it is not text.
const std::string* text(const PlistValue* value) {
    return value ? value->ifString() : nullptr;
}

// A "file-data" dictionary: "_CFURLStringType" 0 marks a plain path, anything else URL text.
std::optional<Url> fileDataUrl(const PlistValue* fileData) {
    const std::string* reference = text(member(fileData, urlStringKey));
    if (!reference || reference->empty()) return std::nullopt;
    const PlistValue* type = member(fileData, urlStringTypeKey);
    // When no number comes out of the type, the reference is parsed as URL text, just as for a
    // type other than 0.
    std::optional<double> typeNumber = type ? type->number() : std::nullopt;
    if (typeNumber && *typeNumber == 0) {
        // The final slash alone decides whether a plain path counts as a directory: "/a/b/" does,
        // "/a/b" does not.
        return Url::fromFilePath(*reference, reference->ends_with('/'));
    }
    return Url::parse(*reference);
}

bool isAppExtension(const Url& url) {
    return UnicodeText::lowercased(url.pathExtension()) == "app";
}

// The type must not be 0 here, or fileDataUrl would take the URL text for a plain path when the
// tile is read back.
PlistValue urlDictionary(const Url& url) {
    PlistValue::Dictionary members;
    members["_CFURLString"] = PlistValue::string(url.absoluteString());
    members["_CFURLStringType"] = PlistValue::integer(15);
    return PlistValue::dictionary(std::move(members));
}

PlistValue tileValue(std::string_view type, PlistValue::Dictionary data) {
    PlistValue::Dictionary members;
    members["tile-type"] = PlistValue::string(std::string(type));
    members["tile-data"] = PlistValue::dictionary(std::move(data));
    return PlistValue::dictionary(std::move(members));
}

bool isSpacerType(std::string_view type) {
    return type == "spacer-tile" || type == "small-spacer-tile" || type == "flex-spacer-tile";
}

}  // namespace

std::string_view toString(DockTile::Kind kind) {
    return kindTexts.at(static_cast<std::size_t>(kind));
}

std::optional<DockTile::Kind> dockTileKindFromString(std::string_view text) {
    for (std::size_t i = 0; i < kindTexts.size(); ++i) {
        if (kindTexts[i] == text) return static_cast<DockTile::Kind>(i);
    }
    return std::nullopt;
}

DockTile::DockTile(const PlistValue& element, std::int64_t position) : index(position) {
    const std::string* typeText = text(element.member(tileTypeKey));
    // A missing type becomes an empty text, matches none of the types below and ends as
    // Kind::other.
    const std::string_view type = typeText ? std::string_view(*typeText) : std::string_view();
    const PlistValue* data = element.member(tileDataKey);
    if (const std::string* identifier = bundleIDOf(element)) bundleID = *identifier;

    // Web links keep their address and name under keys of their own, so they return before the
    // file keys are read.
    if (type == "url-tile") {
        if (const std::string* reference = text(member(member(data, urlKey), urlStringKey))) {
            url = Url::parse(*reference);
        }
        if (const std::string* name = text(member(data, labelKey))) {
            label = *name;
        } else if (url) {
            label = url->host().value_or("");
        }
        kind = Kind::url;
        return;
    }

    // Done before the type is looked at, so even a tile of an unknown type gets its URL and label
    // when it has them, and identity can use them.
    url = fileDataUrl(member(data, fileDataKey));
    if (const std::string* name = text(member(data, fileLabelKey))) {
        label = *name;
    } else if (url) {
        label = url->lastComponentWithoutExtension();
    }
    if (type == "file-tile") {
        // Apps and documents share this type and only the extension tells them apart; without a
        // URL the tile counts as a file.
        kind = url && isAppExtension(*url) ? Kind::app : Kind::file;
    } else if (type == "directory-tile") {
        kind = Kind::folder;
    } else if (isSpacerType(type)) {
        kind = Kind::spacer;
    } else {
        kind = Kind::other;
    }
}

std::optional<Url> DockTile::fileToCheck(const PlistValue& element) {
    const std::string* type = text(element.member(tileTypeKey));
    if (type && *type == "url-tile") return std::nullopt;
    // This has to be the entry the constructor reads for file tiles, or preparing a layout would
    // check a different file than the parsed tile shows.
    std::optional<Url> url = fileDataUrl(member(element.member(tileDataKey), fileDataKey));
    if (url && !url->isFileUrl()) return std::nullopt;
    return url;
}

bool DockTile::isSpacer(const PlistValue& element) {
    const std::string* type = text(element.member(tileTypeKey));
    return type && isSpacerType(*type);
}

// The pointer leads into `element` and must not outlive it; the constructor stores a copy of the
// text.
const std::string* DockTile::bundleIDOf(const PlistValue& element) {
    return text(member(element.member(tileDataKey), bundleIDKey));
}

// The index is left out, so a tile keeps its identity when it moves. The label counts only without
// a URL: a tile of kind other labelled Notes then gives "other|Notes". DockLayout::adding compares
// these texts to find the tile it replaces.
std::string DockTile::identity() const {
    std::string result(toString(kind));
    result += '|';
    result += url ? url->standardizedPath() : label;
    return result;
}

// The path is marked as a directory because an application bundle is a folder.
PlistValue DockTile::app(const std::string& label, const std::string& path,
                         const std::string& bundleID) {
    return tileValue("file-tile", {
                                      {"file-label", PlistValue::string(label)},
                                      {"bundle-identifier", PlistValue::string(bundleID)},
                                      {"file-data", urlDictionary(Url::fromFilePath(path, true))},
                                  });
}

PlistValue DockTile::folder(const std::string& label, const std::string& path, std::int64_t showAs,
                            std::int64_t displayAs, std::int64_t arrangement) {
    return tileValue("directory-tile",
                     {
                         {"file-label", PlistValue::string(label)},
                         {"file-type", PlistValue::integer(2)},
                         {"showas", PlistValue::integer(showAs)},
                         {"displayas", PlistValue::integer(displayAs)},
                         {"arrangement", PlistValue::integer(arrangement)},
                         {"file-data", urlDictionary(Url::fromFilePath(path, true))},
                     });
}

PlistValue DockTile::spacer(bool small) {
    // The tile still gets a "tile-data" entry, holding an empty dictionary.
    return tileValue(small ? "small-spacer-tile" : "spacer-tile", {});
}

}  // namespace quorvel

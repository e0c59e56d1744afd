/*
 * Builds the property-list values that the tile tests feed to DockTile. One-letter functions wrap
 * single values, dict and arr wrap containers, and the tile builders nest these into a "tile-type"
 * plus "tile-data" dictionary. An optional argument left empty omits its member altogether, which
 * is not the same as storing an empty string.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/DockTile.h"
#include "core/dock/PlistValue.h"

// Short builders for property-list values and Dock tile dictionaries in tests.
namespace quorvel::testing {

inline PlistValue s(std::string text) {
    return PlistValue::string(std::move(text));
}
inline PlistValue i(std::int64_t n) {
    return PlistValue::integer(n);
}
inline PlistValue r(double d) {
    return PlistValue::real(d);
}
inline PlistValue b(bool v) {
    return PlistValue::boolean(v);
}
inline PlistValue dict(PlistValue::Dictionary members) {
    return PlistValue::dictionary(std::move(members));
}
inline PlistValue arr(PlistValue::Array items) {
    return PlistValue::array(std::move(items));
}

// "file-data" with a reference and, unless absent, its type.
inline PlistValue fileData(const std::string& reference,
                           std::optional<PlistValue> type = PlistValue::integer(15)) {
    PlistValue::Dictionary members{{"_CFURLString", s(reference)}};
    // Passing {} leaves the type out, while a value of another type, such as text, is stored as it
    // is to test wrong input.
    if (type) members.emplace("_CFURLStringType", *type);
    return dict(std::move(members));
}

// A tile of the given type whose file reference is URL text.
inline PlistValue fileTile(const std::string& type, const std::string& url,
                           std::optional<std::string> label = std::nullopt,
                           std::optional<std::string> bundleID = std::nullopt) {
    // Relies on fileData's default type, 15, which marks the reference as URL text.
    PlistValue::Dictionary data{{"file-data", fileData(url)}};
    if (label) data.emplace("file-label", s(*label));
    if (bundleID) data.emplace("bundle-identifier", s(*bundleID));
    return dict({{"tile-type", s(type)}, {"tile-data", dict(std::move(data))}});
}

// Web links keep their address under "url" and their label under "label", not under "file-data"
// and "file-label".
inline PlistValue webTile(const std::string& url, std::optional<std::string> label = std::nullopt) {
    PlistValue::Dictionary data{
        {"url", dict({{"_CFURLString", s(url)}, {"_CFURLStringType", i(15)}})}};
    if (label) data.emplace("label", s(*label));
    return dict({{"tile-type", s("url-tile")}, {"tile-data", dict(std::move(data))}});
}

// A tile known only by its label: identity "file|<label>".
inline PlistValue labelTile(const std::string& label) {
    // With no "file-data" there is no URL, so identity has to fall back on the label.
    return dict({{"tile-type", s("file-tile")}, {"tile-data", dict({{"file-label", s(label)}})}});
}

inline std::vector<std::string> labels(const std::vector<DockTile>& tiles) {
    std::vector<std::string> result;
    // Keeps the tiles' order and their empty labels, so positions match the input.
    for (const DockTile& tile : tiles) result.push_back(tile.label);
    return result;
}

}  // namespace quorvel::testing

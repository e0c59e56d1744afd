/*
 * Builds a Dock domain in memory from a tile count alone. Small lambdas make the shared parts, a
 * file URL and a block of bytes; two larger ones assemble them into application tiles and other
 * tiles, and the end of the function puts both lists beside fixed settings. Nothing random and no
 * clock is read, so the same count gives equal content on every call and runs stay comparable.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/dock/PlistValue.h"

namespace quorvel::bench {

// A Dock domain shaped like a real one: application tiles with their bookmark data, dates and
// counters, a few folders, a web link and a spacer in the others, and the Dock's settings.
// `tiles` is the number of tiles over both sections (two thirds of them applications).
inline DomainDictionary dockDomain(int tiles) {
    using V = PlistValue;
    auto fileData = [](const std::string& url) {
        return V::dictionary(
            {{"_CFURLString", V::string(url)}, {"_CFURLStringType", V::integer(15)}});
    };
    // Fills 640 bytes from the seed: with seed 3, byte 0 is 3, byte 1 is 34 and byte 9 is 26 (282
    // cut to eight bits). Seeds less than 256 apart differ in every byte, so neighbouring tiles
    // don't share the same data.
    auto book = [](int seed) {
        PlistData bytes(640);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
        }
        return V::data(std::move(bytes));
    };
    // The index runs through the label, identifier, URL, dates and scale, so no two application
    // tiles are equal; tile 25 gets an icon scale of 1.25. The space is written as %20 in the URL
    // but stays plain in the label.
    auto appTile = [&](int i) {
        std::string name = "Application " + std::to_string(i);
        return V::dictionary({
            {"GUID", V::integer(1'000'000 + i)},
            {"tile-type", V::string("file-tile")},
            {"tile-data",
             V::dictionary({
                 {"file-label", V::string(name)},
                 {"bundle-identifier", V::string("com.example.app" + std::to_string(i))},
                 {"file-data",
                  fileData("file:///Applications/Application%20" + std::to_string(i) + ".app/")},
                 {"book", book(i)},
                 {"file-type", V::integer(41)},
                 {"file-mod-date", V::integer(3'700'000'000LL + i)},
                 {"parent-mod-date", V::integer(3'700'100'000LL + i)},
                 {"added-date", V::date(PlistDate{700'000'000.0 + i})},
                 {"dock-extra", V::boolean(false)},
                 {"is-beta", V::boolean(false)},
                 {"icon-scale", V::real(1.0 + i / 100.0)},
             })},
        });
    };
    // The last digit of the index picks the kind: 8 a web link, 9 a spacer, the rest folders. With
    // 60 tiles the indices here are 40 to 59, which gives 16 folders, two links (48, 58) and two
    // spacers (49, 59). GUIDs start at 2,000,000, apart from the applications' for indices below a
    // million.
    auto otherTile = [&](int i) {
        if (i % 10 == 8) {
            return V::dictionary({
                {"GUID", V::integer(2'000'000 + i)},
                {"tile-type", V::string("url-tile")},
                {"tile-data",
                 V::dictionary({
                     {"label", V::string("Example " + std::to_string(i))},
                     {"url", V::dictionary({{"_CFURLString", V::string("https://example.com/p/" +
                                                                       std::to_string(i))},
                                            {"_CFURLStringType", V::integer(15)}})},
                 })},
            });
        }
        if (i % 10 == 9) {
            return V::dictionary({{"GUID", V::integer(2'000'000 + i)},
                                  {"tile-type", V::string("spacer-tile")},
                                  {"tile-data", V::dictionary({})}});
        }
        std::string name = "Folder " + std::to_string(i);
        return V::dictionary({
            {"GUID", V::integer(2'000'000 + i)},
            {"tile-type", V::string("directory-tile")},
            {"tile-data", V::dictionary({
                              {"file-label", V::string(name)},
                              {"file-data", fileData("file:///Users/someone/Folder%20" +
                                                     std::to_string(i) + "/")},
                              {"book", book(i)},
                              {"file-type", V::integer(2)},
                              {"showas", V::integer(0)},
                              {"displayas", V::integer(1)},
                              {"arrangement", V::integer(1)},
                              {"preferreditemsize", V::integer(-1)},
                              {"file-mod-date", V::integer(3'700'000'000LL + i)},
                          })},
        });
    };

    // Multiplying first keeps the integer division from giving zero; the result rounds down. 40
    // tiles make 26 applications and 14 others, and a single tile makes no application, only a
    // folder.
    int apps = tiles * 2 / 3;
    PlistValue::Array appTiles;
    PlistValue::Array otherTiles;
    for (int i = 0; i < apps; ++i) appTiles.push_back(appTile(i));
    // Counting goes on from `apps` rather than from 0, so the two lists together hold exactly
    // `tiles` entries and no index is used twice.
    for (int i = apps; i < tiles; ++i) otherTiles.push_back(otherTile(i));

    // Only the two tile lists depend on the count. Keys such as `mod-count` and `region` are there
    // beside the layout's own, so a switch also has values to carry through unchanged.
    return DomainDictionary{
        {"persistent-apps", V::array(std::move(appTiles))},
        {"persistent-others", V::array(std::move(otherTiles))},
        {"recent-apps", V::array({})},
        {"tilesize", V::real(48)},
        {"largesize", V::real(64)},
        {"magnification", V::boolean(true)},
        {"orientation", V::string("bottom")},
        {"autohide", V::boolean(false)},
        {"show-recents", V::boolean(false)},
        {"mod-count", V::integer(412)},
        {"version", V::integer(1)},
        {"trash-full", V::boolean(false)},
        {"region", V::string("US")},
        {"loc", V::string("en_US")},
        {"last-messagetrace-stamp", V::real(723'456'789.123)},
        {"lastShowIndicatorTime", V::date(PlistDate{723'400'000})},
        {"wvous-br-corner", V::integer(14)},
        {"wvous-br-modifier", V::integer(0)},
    };
}

}  // namespace quorvel::bench

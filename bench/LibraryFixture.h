#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "core/dock/DockTile.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel::bench {

// `profiles` profiles, the `i`th a realistic Dock of `tilesOf(i)` tiles, each told apart by its
// first app (a Dock of fewer than two tiles has no app to change: its profiles differ by name
// only).
inline ProfileLibrary libraryOf(int profiles, const std::function<int(int)>& tilesOf) {
    std::map<int, DockLayout> bases;
    ProfileLibrary library;
    for (int i = 0; i < profiles; ++i) {
        const int tiles = tilesOf(i);
        auto base = bases.find(tiles);
        if (base == bases.end()) base = bases.emplace(tiles, DockLayout(dockDomain(tiles))).first;
        DockLayout layout = base->second;
        if (auto* apps = layout.values.edit().at("persistent-apps").ifArray(); !apps->empty()) {
            (*apps)[0] = DockTile::app("Tool " + std::to_string(i),
                                       "/Applications/Tool " + std::to_string(i) + ".app",
                                       "com.example.tool" + std::to_string(i));
        }
        library.profiles.emplace_back(Uuid::random(), "Profile " + std::to_string(i), "house",
                                      std::move(layout), 787000000.25 + i);
    }
    if (!library.profiles.empty()) library.activeID = library.profiles.front().id;
    return library;
}

// `profiles` profiles of a realistic Dock of `tiles` tiles.
inline ProfileLibrary libraryOf(int profiles, int tiles) {
    return libraryOf(profiles, [tiles](int) { return tiles; });
}

// A name as long as the library allows, of letters from several scripts, ending in `i`.
inline std::string longName(int i) {
    static const char* const letters[] = {"\u00C9", "t",      "\u00E9", " ",      "\u6771",
                                          "\u4EAC", " ",      "\u0416", "\u0438", "\u0437",
                                          "\u043D", "\u044C", " ",      "\u03A9", "\u2615",
                                          " ",      "\u0639", "\u0645", "\u0644", " "};
    const std::string number = " " + std::to_string(i);
    std::string name;
    const std::size_t length = Profile::maxNameLength - number.size();
    for (std::size_t k = 0; k < length; ++k) name += letters[k % std::size(letters)];
    return name + number;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace quorvel::bench

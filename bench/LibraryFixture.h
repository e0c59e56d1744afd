#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "core/dock/DockTile.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel::bench {

// `profiles` profiles of a realistic Dock of `tiles` tiles, each told apart by its first app.
inline ProfileLibrary libraryOf(int profiles, int tiles) {
    const DockLayout base(dockDomain(tiles));
    ProfileLibrary library;
    for (int i = 0; i < profiles; ++i) {
        DockLayout layout = base;
        auto* apps = layout.values.edit().at("persistent-apps").ifArray();
        (*apps)[0] = DockTile::app("Tool " + std::to_string(i),
                                   "/Applications/Tool " + std::to_string(i) + ".app",
                                   "com.example.tool" + std::to_string(i));
        library.profiles.emplace_back(Uuid::random(), "Profile " + std::to_string(i), "house",
                                      std::move(layout), 787000000.25 + i);
    }
    library.activeID = library.profiles.front().id;
    return library;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace quorvel::bench

#pragma once

#include <optional>
#include <string>

namespace quorvel {

// One running regular app, as a mirroring bar needs it.
struct RunningApp {
    std::optional<std::string> bundleID;
    std::optional<std::string> path;  // the app bundle's file-system path
    std::string name;                 // localised; the tile's label
    bool operator==(const RunningApp&) const = default;
};

}  // namespace quorvel

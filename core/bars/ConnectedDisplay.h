#pragma once

#include <string>

#include "core/bars/ScreenArea.h"

namespace quorvel {

// One connected display as read now.
struct ConnectedDisplay {
    std::string key;          // the UUID key when the display has a UUID, else the fallback key
    std::string fallbackKey;  // always the fallback key
    std::string name;
    ScreenArea area;
    bool isMain = false;    // the first screen of the system's list
    bool mirrored = false;  // part of a mirror set

    bool operator==(const ConnectedDisplay&) const = default;

    // Only a display that is neither the main one nor mirrored gets a bar of its own.
    bool canHaveBar() const { return !isMain && !mirrored; }
};

}  // namespace quorvel

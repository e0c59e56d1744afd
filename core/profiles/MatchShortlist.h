#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/dock/DockLayout.h"

namespace quorvel {

// What a match of a Dock against a library found out from the signatures alone, kept for the
// next match of a Dock that reads the same: the profiles that such a Dock can match at all (tile
// counts, settings, the same tiles), so that a Dock read again rechecks the files of these only.
// It names profiles by their place in the library: its owner forgets it at every change of the
// library, and uses it with one locator (or none) only.
struct MatchShortlist {
    std::optional<DockLayout::Signature> dock;  // none: nothing kept
    std::vector<std::size_t> candidates;        // places in the library, in order
    std::size_t judged = 0;                     // the profiles before this place were judged

    void forget() {
        dock.reset();
        candidates.clear();
        judged = 0;
    }
};

}  // namespace quorvel

#pragma once

#include <optional>

#include "core/bars/Rect.h"
#include "core/dock/Uuid.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// What the scroll engine needs of the application for one sample or tick.
struct DockScrollContext {
    ProfileLibrary library;
    std::optional<Uuid> current;  // the profile the Dock shows now, if known
    bool wraps = true;
    bool requireOption = false;
    double delay = 0.6;
    // The Dock's band, origin top-left of the primary display, y down; none while the Dock cannot
    // be scrolled over.
    std::optional<Rect> area;
};

}  // namespace quorvel

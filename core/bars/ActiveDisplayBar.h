#pragma once

#include "core/bars/DisplayBar.h"

namespace quorvel {

// A display bar to show now, with the index of its display among the connected displays (the
// system's screen order).
struct ActiveDisplayBar {
    DisplayBar bar;
    int displayIndex = 0;
    bool operator==(const ActiveDisplayBar&) const = default;
};

}  // namespace quorvel

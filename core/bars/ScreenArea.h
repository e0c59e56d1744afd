#pragma once

#include "core/bars/Rect.h"

namespace quorvel {

// One screen's rectangles in screen coordinates (origin at the bottom-left of the first screen,
// y up): the whole screen, and the part not taken by the menu bar or by a Dock that reserves space.
struct ScreenArea {
    Rect frame;
    Rect visible;
    bool operator==(const ScreenArea&) const = default;
};

}  // namespace quorvel

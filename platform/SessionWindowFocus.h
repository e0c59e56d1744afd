#pragma once

#include <memory>

#include "platform/WindowFocus.h"

namespace quorvel {

// The window focus of this session: X11 when the application shows its windows on an X server,
// else one that can do nothing (offscreen there is no active window to read or set).
std::unique_ptr<WindowFocus> makeSessionWindowFocus();

}  // namespace quorvel

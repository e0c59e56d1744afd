#pragma once

#include <QString>

#include "core/dock/DockPosition.h"

namespace quorvel {

// The display name of a Dock edge in the user's language: "Bottom", "Left" or "Right".
QString title(DockPosition position);

}  // namespace quorvel

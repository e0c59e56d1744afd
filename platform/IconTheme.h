#pragma once

namespace quorvel {

// Makes the freedesktop icon theme reachable whatever the session provides: a bare X server or
// the offscreen platform name no theme (or only "hicolor", which holds next to no icons) and
// may not even search /usr/share/icons. Leaves a theme the desktop chose alone. Call once a
// QGuiApplication exists; later calls do nothing.
namespace IconTheme {
void ensure();
}

}  // namespace quorvel

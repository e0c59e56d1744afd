#pragma once

#include <xcb/xcb.h>

namespace quorvel {

// Atoms by name on a connection that is not ours (Qt's own).
namespace X11Atoms {
// The atom of `name`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t intern(xcb_connection_t* connection, const char* name);
}  // namespace X11Atoms

}  // namespace quorvel

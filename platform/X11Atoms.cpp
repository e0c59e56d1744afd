/*
 * Turns an atom's name into its number with one blocking round trip to the X server.
 */
#include "platform/X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace quorvel::X11Atoms {

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    // The 0 is only_if_exists: the server creates a missing atom, so an unknown name still gets a
    // number.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
}

}  // namespace quorvel::X11Atoms

/*
 * Holds one X connection with its EWMH atoms and reads windows over it in batches. The constructor
 * can stop early without reporting it, so isConnected() tells whether it worked, and the reading
 * methods return empty or default results when it did not. Window ids from topLevelWindows go to
 * read, which asks for map states first and for owner, type and position only of the windows that
 * show.
 */
#include "platform/X11Connection.h"

#include <cstdlib>
#include <memory>

namespace quorvel {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Ties a reply that xcb allocated with malloc to std::free, so that early exits and `continue`
// release it too. A null reply is fine: unique_ptr does not call its deleter for null.
template <typename T>
Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

}  // namespace

X11Connection::X11Connection(const QByteArray& display) {
    const char* name = display.isEmpty() ? nullptr : display.constData();
    // With neither a name nor DISPLAY, connection_ stays null, which the destructor and
    // isConnected() both check for.
    if (!name && !std::getenv("DISPLAY")) return;
    connection_ = xcb_connect(name, &screen_);
    // xcb_connect returns an object even on failure, so connection_ is set here and the destructor
    // still has to disconnect it.
    if (xcb_connection_has_error(connection_)) return;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    ewmhReady_ = xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr) == 1;
    // The index is checked before the screen array is used; if it is out of range, root_ stays
    // XCB_NONE and isConnected() answers false.
    if (ewmhReady_ && screen_ < ewmh_.nb_screens) root_ = ewmh_.screens[screen_]->root;
}

X11Connection::~X11Connection() {
    // Frees what the atom replies filled in, so it runs only after they succeeded.
    if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_) xcb_disconnect(connection_);
}

bool X11Connection::isConnected() const {
    return connection_ && !xcb_connection_has_error(connection_) && ewmhReady_ && root_ != XCB_NONE;
}

QRect X11Connection::rootGeometry() const {
    if (!isConnected()) return {};
    const xcb_screen_t* screen = ewmh_.screens[screen_];
    return QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
}

std::vector<xcb_window_t> X11Connection::topLevelWindows(bool* managed) const {
    std::vector<xcb_window_t> windows;
    if (managed) *managed = false;
    if (!isConnected()) return windows;
    // Both requests at once: without a window manager the second answer is the one used.
    const auto listCookie = xcb_ewmh_get_client_list_stacking(&ewmh_, screen_);
    const auto treeCookie = xcb_query_tree(connection_, root_);
    xcb_ewmh_get_windows_reply_t list;
    if (xcb_ewmh_get_client_list_stacking_reply(&ewmh_, listCookie, &list, nullptr)) {
        // list.windows points into the reply that the wipe below frees, so the ids are copied
        // first.
        windows.assign(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    // Taken even when the list above is used: a reply nobody collects would stay queued in the
    // connection.
    auto tree = own(xcb_query_tree_reply(connection_, treeCookie, nullptr));
    // An empty list counts as no window manager, so `managed` stays false and the root's children
    // are returned.
    if (!windows.empty()) {
        if (managed) *managed = true;
        return windows;
    }
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return windows;
}

std::vector<X11Connection::Window> X11Connection::read(const std::vector<xcb_window_t>& windows,
                                                       bool geometry, bool translate) const {
    // One entry per id from the start, so that facts[i] describes windows[i] even when a window
    // gives no answer. Without a connection the entries keep their defaults, `id` included.
    std::vector<Window> facts(windows.size());
    if (!isConnected()) return facts;
    // First whether each window shows: hidden helper windows and popups need nothing more.
    std::vector<xcb_get_window_attributes_cookie_t> attributes(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        attributes[i] = xcb_get_window_attributes(connection_, windows[i]);
    }
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Window& window = facts[i];
        window.id = windows[i];
        auto reply = own(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
        // No reply usually means the window was destroyed since it was listed; its entry keeps the
        // id and stays not viewable.
        if (!reply) continue;
        window.viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
        window.overrideRedirect = reply->override_redirect != 0;
        if (window.viewable && !window.overrideRedirect) shown.push_back(i);
    }

    // `geometry` and `origin` are filled only when asked for, so the loop that reads the replies
    // must test the same flags before using them.
    struct Cookies {
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t type;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    std::vector<Cookies> cookies(shown.size());
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const xcb_window_t id = windows[shown[n]];
        cookies[n].pid = xcb_ewmh_get_wm_pid(&ewmh_, id);
        cookies[n].type = xcb_ewmh_get_wm_window_type(&ewmh_, id);
        if (geometry) cookies[n].geometry = xcb_get_geometry(connection_, id);
        if (geometry && translate) {
            cookies[n].origin = xcb_translate_coordinates(connection_, id, root_, 0, 0);
        }
    }
    for (std::size_t n = 0; n < shown.size(); ++n) {
        Window& window = facts[shown[n]];
        uint32_t pid = 0;
        // A pid of 0 is treated like a missing property and leaves the owner unknown.
        if (xcb_ewmh_get_wm_pid_reply(&ewmh_, cookies[n].pid, &pid, nullptr) && pid != 0) {
            window.pid = static_cast<qint64>(pid);
        }
        xcb_ewmh_get_atoms_reply_t types;
        if (xcb_ewmh_get_wm_window_type_reply(&ewmh_, cookies[n].type, &types, nullptr)) {
            window.typed = types.atoms_len > 0;
            // A window may list several types, so `dock` and `normal` can both end up true; a
            // window typed only as a menu has neither.
            for (uint32_t t = 0; t < types.atoms_len; ++t) {
                const xcb_atom_t type = types.atoms[t];
                if (type == ewmh_._NET_WM_WINDOW_TYPE_DOCK) window.dock = true;
                if (type == ewmh_._NET_WM_WINDOW_TYPE_NORMAL ||
                    type == ewmh_._NET_WM_WINDOW_TYPE_DIALOG) {
                    window.normal = true;
                }
            }
            xcb_ewmh_get_atoms_reply_wipe(&types);
        }
        if (!window.typed) window.normal = true;
        if (!geometry) continue;
        auto size = own(xcb_get_geometry_reply(connection_, cookies[n].geometry, nullptr));
        if (!size) continue;
        if (!translate) {
            // A child of the root: its position is already the root's.
            window.rootGeometry = QRect(size->x, size->y, size->width, size->height);
            continue;
        }
        auto origin = own(xcb_translate_coordinates_reply(connection_, cookies[n].origin, nullptr));
        if (origin) {
            // The window's own x and y are relative to its parent, which may be a window manager's
            // frame. With borderless windows, a frame at (100, 50) holding the window at (4, 24)
            // translates to (104, 74).
            window.rootGeometry = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
        }
    }
    return facts;
}

void X11Connection::discardEvents() const {
    // Drops waiting events as well as errors, so it does not suit a connection whose events
    // someone follows, as X11DockPlace::readEvents does.
    if (!connection_) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
}

}  // namespace quorvel

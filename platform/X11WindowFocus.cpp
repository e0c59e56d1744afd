/*
 * Finds, activates and unhides the windows of given processes through X requests whose replies are
 * waited for on the spot. windowsBottomToTop supplies the candidates, pidOf ties each to a
 * process, and the type, map-state and iconic tests narrow them down. The public operations check
 * the connection first; the private helpers rely on that and use the connection unchecked. Events
 * are never acted on, only drained so that they don't pile up.
 */
#include "platform/X11WindowFocus.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>

namespace quorvel {

// The defaults mark the set-up steps not reached: the constructor may stop early at several
// points, and isConnected and the destructor read these fields to see how far it got.
struct X11WindowFocus::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screen = 0;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t wmState = XCB_NONE;

    // The EWMH data goes first, while its connection still exists, and only if its set-up
    // succeeded.
    ~Connection() {
        if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
        if (connection) xcb_disconnect(connection);
    }
};

X11WindowFocus::X11WindowFocus(const QByteArray& display) : x_(std::make_unique<Connection>()) {
    const char* name = display.isEmpty() ? nullptr : display.constData();
    // With no name given and no DISPLAY set there is nothing to connect to; connection stays null.
    if (!name && !std::getenv("DISPLAY")) return;
    x_->connection = xcb_connect(name, &x_->screen);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // destructor still has to release that object.
    if (xcb_connection_has_error(x_->connection)) return;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(x_->connection, &x_->ewmh);
    x_->ewmhReady = xcb_ewmh_init_atoms_replies(&x_->ewmh, cookies, nullptr) == 1;
    // The screen number comes from the display name: \":0.1\" gives 1. If it is out of range, root
    // stays XCB_NONE and isConnected reports false.
    if (x_->ewmhReady && x_->screen < x_->ewmh.nb_screens) {
        x_->root = x_->ewmh.screens[x_->screen]->root;
    }
    // The 0 lets the server create the atom if it is unknown, and 8 is the length of the name.
    // Should the request fail, wmState stays XCB_NONE and isIconic does without it.
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            x_->connection, xcb_intern_atom(x_->connection, 0, 8, "WM_STATE"), nullptr)) {
        x_->wmState = atom->atom;
        std::free(atom);
    }
}

// Defined here, where Connection is a complete type, as unique_ptr needs in order to delete it.
X11WindowFocus::~X11WindowFocus() = default;

bool X11WindowFocus::isConnected() const {
    return x_->connection && !xcb_connection_has_error(x_->connection) && x_->ewmhReady &&
           x_->root != XCB_NONE;
}

std::optional<qint64> X11WindowFocus::pidOf(quint32 window) const {
    uint32_t pid = 0;
    // A window that is gone, one without the property and one that claims process 0 all count as
    // having no known owner.
    if (!xcb_ewmh_get_wm_pid_reply(&x_->ewmh, xcb_ewmh_get_wm_pid(&x_->ewmh, window), &pid,
                                   nullptr) ||
        pid == 0) {
        return std::nullopt;
    }
    return static_cast<qint64>(pid);
}

std::optional<qint64> X11WindowFocus::activeWindowPid() const {
    if (!isConnected()) return std::nullopt;
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(
            &x_->ewmh, xcb_ewmh_get_active_window(&x_->ewmh, x_->screen), &active, nullptr) ||
        active == XCB_NONE) {
        discardEvents();
        return std::nullopt;
    }
    auto pid = pidOf(active);
    discardEvents();
    return pid;
}

// A running EWMH manager names a window of its own in this root property. This is asked separately
// from where the window list came from, since a manager may run without publishing a stacking
// list.
bool X11WindowFocus::hasWindowManager() const {
    xcb_window_t check = XCB_NONE;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &x_->ewmh, xcb_ewmh_get_supporting_wm_check(&x_->ewmh, x_->root), &check, nullptr) &&
           check != XCB_NONE;
}

std::vector<quint32> X11WindowFocus::windowsBottomToTop(bool* fromWindowManager) const {
    std::vector<quint32> windows;
    xcb_ewmh_get_windows_reply_t list;
    if (xcb_ewmh_get_client_list_stacking_reply(
            &x_->ewmh, xcb_ewmh_get_client_list_stacking(&x_->ewmh, x_->screen), &list, nullptr)) {
        // Copied out before the wipe, which frees the reply the array lives in.
        windows.assign(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    *fromWindowManager = !windows.empty();
    if (!windows.empty()) return windows;

    // The server lists children bottom to top too, so both sources share one order. These may
    // include windows never mapped, which is why callers look at fromWindowManager.
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x_->connection, xcb_query_tree(x_->connection, x_->root), nullptr);
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    return windows;
}

bool X11WindowFocus::isOrdinaryWindow(quint32 window) const {
    xcb_ewmh_get_atoms_reply_t types;
    if (!xcb_ewmh_get_wm_window_type_reply(
            &x_->ewmh, xcb_ewmh_get_wm_window_type(&x_->ewmh, window), &types, nullptr)) {
        // A window that states no type is taken as ordinary.
        return true;
    }
    bool ordinary = true;
    // A window may list several types in order of preference. One dock or desktop entry anywhere
    // rules it out, so a list of normal and dock is not ordinary.
    for (uint32_t i = 0; i < types.atoms_len; ++i) {
        const xcb_atom_t type = types.atoms[i];
        if (type == x_->ewmh._NET_WM_WINDOW_TYPE_DOCK ||
            type == x_->ewmh._NET_WM_WINDOW_TYPE_DESKTOP) {
            ordinary = false;
        }
    }
    xcb_ewmh_get_atoms_reply_wipe(&types);
    return ordinary;
}

bool X11WindowFocus::isViewable(quint32 window) const {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        x_->connection, xcb_get_window_attributes(x_->connection, window), nullptr);
    if (!attributes) return false;
    // Viewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped parent fails this.
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

void X11WindowFocus::discardEvents() const {
    // Requests sent without waiting report their errors as events; nobody else reads them here.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_->connection)) std::free(event);
}

bool X11WindowFocus::activate(qint64 pid) {
    if (!isConnected() || pid <= 0) return false;
    bool managed = false;
    const std::vector<quint32> windows = windowsBottomToTop(&managed);
    xcb_window_t target = XCB_NONE;
    // Walks from the top down and stops at the first match. With owners 7, 9, 7 from bottom to
    // top, activate(7) picks the last window. An unknown owner compares unequal to every pid and
    // is skipped.
    for (auto it = windows.rbegin(); it != windows.rend() && target == XCB_NONE; ++it) {
        if (pidOf(*it) != pid || !isOrdinaryWindow(*it)) continue;
        // A window manager brings back a minimised window; without one only a shown window can
        // take the focus.
        if (managed || isViewable(*it)) target = *it;
    }
    if (target == XCB_NONE) return false;

    if (hasWindowManager()) {
        // Source 2: asked for by a pager-like tool on the user's behalf, which managers honour.
        xcb_ewmh_request_change_active_window(&x_->ewmh, x_->screen, target,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                              XCB_NONE);
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        // Nobody else does these three steps without a manager: raise the window, give it the
        // focus, and write the property that activeWindowPid reads. If the window later goes away,
        // the focus falls back to the root under the pointer.
        xcb_configure_window(x_->connection, target, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x_->connection, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
        xcb_ewmh_set_active_window(&x_->ewmh, x_->screen, target);
    }
    // A round trip: the server has acted on the request (and sent any error) before this returns.
    std::free(
        xcb_get_input_focus_reply(x_->connection, xcb_get_input_focus(x_->connection), nullptr));
    discardEvents();
    // True means that the request was sent, not that the window is now active: a manager may
    // refuse, and errors were just discarded.
    return true;
}

bool X11WindowFocus::isIconic(quint32 window) const {
    bool iconic = false;
    xcb_ewmh_get_atoms_reply_t states;
    if (xcb_ewmh_get_wm_state_reply(&x_->ewmh, xcb_ewmh_get_wm_state(&x_->ewmh, window), &states,
                                    nullptr)) {
        iconic = std::find(states.atoms, states.atoms + states.atoms_len,
                           x_->ewmh._NET_WM_STATE_HIDDEN) != states.atoms + states.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&states);
    }
    // Either sign is enough. The ICCCM property is read only when the EWMH state did not already
    // say hidden.
    if (iconic || x_->wmState == XCB_NONE) return iconic;
    // ICCCM: the first word of WM_STATE is the state, 3 being Iconic.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        x_->connection, xcb_get_property(x_->connection, 0, window, x_->wmState, x_->wmState, 0, 2),
        nullptr);
    // The length is in bytes, so 4 is one full 32-bit word. A missing or shorter property leaves
    // the window counted as not iconic, and free accepts the null reply.
    if (property && property->format == 32 && xcb_get_property_value_length(property) >= 4) {
        iconic = *static_cast<const uint32_t*>(xcb_get_property_value(property)) == 3;
    }
    std::free(property);
    return iconic;
}

std::vector<std::pair<quint32, bool>> X11WindowFocus::clientWindowsOf(
    const std::vector<qint64>& pids) const {
    std::vector<std::pair<quint32, bool>> found;
    bool managed = false;
    for (quint32 window : windowsBottomToTop(&managed)) {
        const std::optional<qint64> pid = pidOf(window);
        // Unknown owners are dropped before the further round trips for type and state are spent
        // on them.
        if (!pid || std::find(pids.begin(), pids.end(), *pid) == pids.end()) continue;
        if (!isOrdinaryWindow(window)) continue;
        const bool hidden = isIconic(window);
        // Without a window manager the root's children include windows never shown.
        if (!managed && !hidden && !isViewable(window)) continue;
        found.emplace_back(window, hidden);
    }
    discardEvents();
    return found;
}

bool X11WindowFocus::isHidden(const std::vector<qint64>& pids) const {
    if (!isConnected() || pids.empty()) return false;
    const auto windows = clientWindowsOf(pids);
    // all_of is true for an empty list, so a process without windows needs the first test to count
    // as not hidden. With two windows, one hidden and one shown, the answer is also false.
    return !windows.empty() &&
           std::all_of(windows.begin(), windows.end(), [](const auto& w) { return w.second; });
}

bool X11WindowFocus::unhide(const std::vector<qint64>& pids) {
    if (!canUnhide() || pids.empty()) return false;
    bool asked = false;
    for (const auto& [window, hidden] : clientWindowsOf(pids)) {
        if (!hidden) continue;
        // A map request takes an iconic window back to the normal state (ICCCM 4.1.4); the
        // activation request is what managers that keep the window mapped act on. The top-most
        // window is asked for last, so it ends up in front.
        xcb_map_window(x_->connection, window);
        xcb_ewmh_request_change_active_window(&x_->ewmh, x_->screen, window,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                              XCB_NONE);
        asked = true;
    }
    // No window was hidden, so nothing was sent and there is nothing to wait for.
    if (!asked) return false;
    // xcb buffers requests. Waiting for this reply flushes them and brings in their errors, which
    // the next call then throws away.
    std::free(
        xcb_get_input_focus_reply(x_->connection, xcb_get_input_focus(x_->connection), nullptr));
    discardEvents();
    return true;
}

}  // namespace quorvel

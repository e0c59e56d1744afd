/*
 * Plays the part of other programs on a real X server: XHarness opens a connection of its own,
 * makes and changes windows with the properties a window manager reads, and reads back where they
 * ended up. Check ok() first, because the constructor gives up quietly when it finds no display,
 * and the window calls need its connection, atoms and root. Calls that change a window end in
 * sync(), so the server has handled the request when they return, though a window manager may
 * still be reacting. waitFor() covers that delay, and FakeDockProcess supplies a live process id
 * to put on a window.
 */
#include "tests/bars/BarsX11TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>

namespace quorvel::test {

XHarness::XHarness() {
    if (!std::getenv("DISPLAY")) return;
    // Xvfb started without -noreset refuses connections for a moment after its last client left.
    QDeadlineTimer deadline(3000);
    for (;;) {
        connection_ = xcb_connect(nullptr, &screen_);
        // xcb_connect() returns an object even when it fails, so success has to be asked for, and
        // a failed one still has to be disconnected. When the time is up the failed one is kept,
        // and the destructor releases it.
        if (!xcb_connection_has_error(connection_) || deadline.hasExpired()) break;
        xcb_disconnect(connection_);
        connection_ = nullptr;
        QThread::msleep(20);
    }
    if (!connection_ || xcb_connection_has_error(connection_)) return;
    // Fills in the atoms and the screen list, so the root can be read only after this has
    // succeeded.
    ok_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
    if (ok_) root_ = ewmh_.screens[screen_]->root;
}

XHarness::~XHarness() {
    // The wipe frees what the atom setup allocated, so it runs only if that setup succeeded.
    if (ok_) xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_) xcb_disconnect(connection_);
}

xcb_window_t XHarness::window(qint64 pid, const QRect& frame, Type type, uint32_t strutBottom,
                              uint32_t strutTop) {
    const xcb_window_t id = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, root_, static_cast<int16_t>(frame.x()),
                      static_cast<int16_t>(frame.y()), static_cast<uint16_t>(frame.width()),
                      static_cast<uint16_t>(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The properties are set before the window is mapped, so a window manager finds them when it
    // first handles the window.
    xcb_ewmh_set_wm_pid(&ewmh_, id, static_cast<uint32_t>(pid));
    xcb_atom_t kind =
        type == Type::dock ? ewmh_._NET_WM_WINDOW_TYPE_DOCK : ewmh_._NET_WM_WINDOW_TYPE_NORMAL;
    xcb_ewmh_set_wm_window_type(&ewmh_, id, 1, &kind);
    if (strutBottom || strutTop) {
        // The strut's range includes its last pixel: x = 100 with a width of 200 ends at 299.
        const uint32_t right = static_cast<uint32_t>(frame.x() + frame.width() - 1);
        xcb_ewmh_set_wm_strut_partial(
            &ewmh_, id,
            xcb_ewmh_wm_strut_partial_t{0, 0, strutTop, strutBottom, 0, 0, 0, 0,
                                        static_cast<uint32_t>(frame.x()), right,
                                        static_cast<uint32_t>(frame.x()), right});
    }
    xcb_map_window(connection_, id);
    sync();
    return id;
}

void XHarness::unmap(xcb_window_t window) {
    xcb_unmap_window(connection_, window);
    sync();
}

void XHarness::map(xcb_window_t window) {
    xcb_map_window(connection_, window);
    sync();
}

void XHarness::move(xcb_window_t window, const QRect& frame) {
    // The server reads the values in the order of the mask's bits: x, y, width, height.
    const uint32_t values[] = {static_cast<uint32_t>(frame.x()), static_cast<uint32_t>(frame.y()),
                               static_cast<uint32_t>(frame.width()),
                               static_cast<uint32_t>(frame.height())};
    xcb_configure_window(connection_, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    sync();
}

void XHarness::iconify(xcb_window_t window) {
    // The 0 has the atom created if nobody has used it yet; 15 is the length of the name.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, 15, "WM_CHANGE_STATE"), nullptr);
    if (!atom) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom->atom;
    message.data.data32[0] = 3;  // IconicState
    std::free(atom);
    // The message goes to the root with the masks a window manager listens on; message.window says
    // which window is meant. With no window manager running, nothing happens.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    sync();
}

void XHarness::destroy(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    sync();
}

QRect XHarness::frameOf(xcb_window_t window) {
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame, so the origin is translated to the root. If the window is gone, a reply is null and
    // the result is an empty rectangle.
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    QRect frame;
    if (size && origin) frame = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
    std::free(size);
    std::free(origin);
    return frame;
}

bool XHarness::viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    // Viewable also needs every ancestor to be mapped, so a window inside a hidden frame counts as
    // not shown. So does one that no longer exists.
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

void XHarness::sync() {
    // The server handles one connection's requests in order, so any reply means the earlier ones
    // are done. The focus itself is of no interest.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

bool XHarness::forgetGoneWindowManager() {
    // A window manager that still runs keeps its check window, which names itself as such (a
    // window that has taken a dead one's id does not); wait for it to go.
    auto checkOf = [&](xcb_window_t window) {
        xcb_window_t check = XCB_NONE;
        if (!xcb_ewmh_get_supporting_wm_check_reply(
                &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, window), &check, nullptr)) {
            return xcb_window_t(XCB_NONE);
        }
        return check;
    };
    const bool gone = waitFor(
        [&] {
            const xcb_window_t check = checkOf(root_);
            // A live manager's check window names itself: the root gives W, and W gives W again.
            // If W is gone or names something else, the root's entry is a leftover.
            return check == XCB_NONE || checkOf(check) != check;
        },
        30000);
    if (!gone) return false;
    // Reached only once no manager runs, since a live one still relies on these properties.
    for (xcb_atom_t property : {ewmh_._NET_SUPPORTING_WM_CHECK, ewmh_._NET_CLIENT_LIST,
                                ewmh_._NET_CLIENT_LIST_STACKING, ewmh_._NET_ACTIVE_WINDOW}) {
        xcb_delete_property(connection_, root_, property);
    }
    sync();
    return true;
}

FakeDockProcess::~FakeDockProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(3000);
}

bool FakeDockProcess::start(const QString& folder) {
    const QString program = folder + QStringLiteral("/Dock");
    // QFile::copy() does not overwrite, so a copy from an earlier start has to go first. The
    // process takes its name from the file, which is why sleep is copied and not run in place.
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral("/bin/sleep"), program)) return false;
    process_.start(program, {QStringLiteral("60")});
    return process_.waitForStarted(5000);
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    // The condition is tried before the clock, so it is checked at least once even with no time
    // allowed. Events are processed between tries because the awaited change may itself arrive as
    // one.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

}  // namespace quorvel::test

#include "tests/support/WindowManager.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstdlib>

namespace quorvel::test {

namespace {

bool viewable(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

bool listsClient(xcb_ewmh_connection_t& ewmh, int screen, xcb_window_t window) {
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &list,
                                        nullptr)) {
        return false;
    }
    const bool listed = std::find(list.windows, list.windows + list.windows_len, window) !=
                        list.windows + list.windows_len;
    xcb_ewmh_get_windows_reply_wipe(&list);
    return listed;
}

// Maps a small window of the test's own and answers whether the manager shows it and lists it
// among its clients within `ms`; the window is gone again on return.
bool managesAWindowMappedNow(xcb_ewmh_connection_t& ewmh, int screen, int ms) {
    xcb_connection_t* connection = ewmh.connection;
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, ewmh.screens[screen]->root, 0, 0, 10,
                      10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection, probe);
    xcb_flush(connection);
    const auto shownAndListed = [&] {
        return viewable(connection, probe) && listsClient(ewmh, screen, probe);
    };
    QDeadlineTimer deadline(ms);
    bool managed = shownAndListed();
    while (!managed && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
        managed = shownAndListed();
    }
    xcb_destroy_window(connection, probe);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return managed;
}

}  // namespace

WindowManager::~WindowManager() {
    if (process_.state() == QProcess::NotRunning) return;
    // A window manager killed before it has let go leaves its client list on the root, naming
    // windows the next program's ids may reuse; on a loaded machine its clean exit takes a while.
    process_.terminate();
    process_.waitForFinished(30000);
}

bool WindowManager::start() {
    process_.start(QStringLiteral("openbox"), {});
    if (!process_.waitForStarted(30000)) return false;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    xcb_ewmh_connection_t ewmh{};
    const bool connected =
        !xcb_connection_has_error(connection) &&
        xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr);
    // It names itself on the root before it is ready to manage windows, and the request of a
    // window mapped in between waits unanswered until some other event reaches it, which may
    // never come. It is ready once a window mapped now is shown and listed; taking down a window
    // left waiting wakes it for the next one.
    bool ready = false;
    for (QDeadlineTimer deadline(30000); connected && !ready && !deadline.hasExpired();) {
        ready = managesAWindowMappedNow(ewmh, screen, 1000);
    }
    if (connected) xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(connection);
    return ready;
}

}  // namespace quorvel::test

// Needs a real X server (run under xvfb-run); skipped when DISPLAY is unset.

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "platform/X11WindowFocus.h"
#include "tests/platform/PlatformTestSupport.h"

namespace quorvel {
namespace {

// A connection of the test's own, standing in for other programs and for the window manager.
class X11 {
public:
    X11() {
        // Xvfb started without -noreset resets itself when its last client leaves, and refuses
        // connections for a moment while it does; the test before may have been that client.
        QDeadlineTimer deadline(3000);
        // xcb_connect returns an object even when it fails, and that object must be released
        // before the next try. If the 3 s run out, the failed connection is kept for the
        // destructor and ok_ stays false.
        for (;;) {
            connection_ = xcb_connect(nullptr, &screenNumber_);
            if (!xcb_connection_has_error(connection_) || deadline.hasExpired()) break;
            xcb_disconnect(connection_);
            QThread::msleep(20);
        }
        if (xcb_connection_has_error(connection_)) return;
        ok_ =
            xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_), nullptr);
        // The root window is known only after the atoms have loaded, so both depend on the same
        // flag.
        if (ok_) root_ = ewmh_.screens[screenNumber_]->root;
    }
    ~X11() {
        // The wipe frees what a successful start filled in, so it is tied to ok_. The disconnect
        // is needed for a failed connection too.
        if (ok_) xcb_ewmh_connection_wipe(&ewmh_);
        xcb_disconnect(connection_);
    }
    // The other members use the atoms and the root window, so they may be called only when this is
    // true.
    bool ok() const { return ok_; }

    // Makes a top-level window that claims to belong to pid, which need not be a real process: the
    // property is all that ties the two together. It syncs before returning, because the code
    // under test reads over its own connection and could otherwise look too early.
    xcb_window_t window(uint32_t pid, bool mapped) {
        const xcb_window_t id = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id, root_, 10, 10, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_ewmh_set_wm_pid(&ewmh_, id, pid);
        if (mapped) xcb_map_window(connection_, id);
        sync();
        return id;
    }
    // Writes the active window property on the root, as a window manager would. It moves no input
    // focus, and XCB_NONE records that no window is active.
    void setActive(xcb_window_t window) {
        xcb_ewmh_set_active_window(&ewmh_, screenNumber_, window);
        sync();
    }
    // Waits until the server has carried out every request sent so far.
    void sync() {
        // The server handles the requests of one connection in order, so once this reply is here
        // the earlier ones are done. Asking for a reply also flushes requests still waiting in the
        // client's buffer.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    // Gives XCB_NONE when the property cannot be read, since window is then left as it was.
    xcb_window_t active() {
        xcb_window_t window = XCB_NONE;
        xcb_ewmh_get_active_window_reply(&ewmh_, xcb_ewmh_get_active_window(&ewmh_, screenNumber_),
                                         &window, nullptr);
        return window;
    }
    xcb_window_t focus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }
    // The mapped top-level windows of a process whose type is DOCK.
    std::vector<xcb_window_t> dockWindowsOf(uint32_t pid) {
        std::vector<xcb_window_t> found;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return found;
        // This points into the tree reply, so the reply can be freed only after the loop.
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            uint32_t owner = 0;
            // Windows that name no owner are passed over like those of other processes.
            if (!xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, children[i]), &owner,
                                           nullptr) ||
                owner != pid) {
                continue;
            }
            xcb_ewmh_get_atoms_reply_t types;
            if (!xcb_ewmh_get_wm_window_type_reply(
                    &ewmh_, xcb_ewmh_get_wm_window_type(&ewmh_, children[i]), &types, nullptr)) {
                continue;
            }
            // A window may list several types in order of preference, so each is looked at and
            // DOCK counts wherever it stands.
            for (uint32_t t = 0; t < types.atoms_len; ++t) {
                if (types.atoms[t] == ewmh_._NET_WM_WINDOW_TYPE_DOCK) found.push_back(children[i]);
            }
            xcb_ewmh_get_atoms_reply_wipe(&types);
        }
        std::free(tree);
        return found;
    }
    std::optional<std::array<uint32_t, 12>> strut(xcb_window_t window) {
        xcb_ewmh_wm_strut_partial_t partial;
        if (!xcb_ewmh_get_wm_strut_partial_reply(
                &ewmh_, xcb_ewmh_get_wm_strut_partial(&ewmh_, window), &partial, nullptr)) {
            return std::nullopt;
        }
        // The order is that of the EWMH property: the four widths, then a start and an end for
        // each edge. The right edge is thus index 1 for the width and 6 and 7 for its range. No
        // value means the window reserves nothing.
        return std::array<uint32_t, 12>{
            partial.left,          partial.right,          partial.top,
            partial.bottom,        partial.left_start_y,   partial.left_end_y,
            partial.right_start_y, partial.right_end_y,    partial.top_start_x,
            partial.top_end_x,     partial.bottom_start_x, partial.bottom_end_x};
    }
    // The position is relative to the parent. For a child of the root, that makes it a position on
    // the screen. A window that has gone gives an empty rectangle.
    QRect geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!reply) return {};
        const QRect rect(reply->x, reply->y, reply->width, reply->height);
        std::free(reply);
        return rect;
    }
    bool viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        // Viewable means that the window and all its ancestors are mapped. A window that no longer
        // exists counts as not shown.
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }
    QSize screenSize() const {
        return {ewmh_.screens[screenNumber_]->width_in_pixels,
                ewmh_.screens[screenNumber_]->height_in_pixels};
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    int screenNumber_ = 0;
    xcb_window_t root_ = XCB_NONE;
    bool ok_ = false;
};

class X11Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: without a display ok() is false too, and the test would fail where it
        // should be skipped.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(x_.ok());
    }
    // Connected for the whole test, so the server keeps at least one client and does not reset
    // when the program under test leaves.
    X11 x_;
};

// One test for reading and setting the active window: tests running side by side on the same
// display would race for it.
TEST_F(X11Test, readsTheActiveWindowsOwnerAndActivatesAProcesssWindow_x11) {
    X11WindowFocus focus;
    ASSERT_TRUE(focus.isConnected());
    // No such process has to exist, as the pid is only written on windows. The remainder varies it
    // between test programs: pid 1234 leaves 2, giving 4194288 + 2 = 4194290. The offsets of 100,
    // 200 and 300 below keep the owners apart.
    const uint32_t fakePid =
        0x3ffff0 + static_cast<uint32_t>(QCoreApplication::applicationPid() % 8);
    const xcb_window_t shown = x_.window(fakePid, true);
    const xcb_window_t other = x_.window(fakePid + 100, true);
    x_.window(fakePid + 200, false);  // never mapped

    x_.setActive(other);
    EXPECT_EQ(focus.activeWindowPid(), fakePid + 100);
    x_.setActive(XCB_NONE);
    EXPECT_FALSE(focus.activeWindowPid());

    // Xvfb runs no window manager: the window is focused and recorded as active directly.
    EXPECT_TRUE(focus.activate(fakePid));
    EXPECT_EQ(x_.focus(), shown);
    EXPECT_EQ(x_.active(), shown);
    EXPECT_EQ(focus.activeWindowPid(), fakePid);

    EXPECT_FALSE(focus.activate(fakePid + 200));  // its only window is not shown
    EXPECT_FALSE(focus.activate(fakePid + 300));  // no window at all
    // Clears the property so that no window of this test stays recorded as active on a shared
    // display.
    x_.setActive(XCB_NONE);
}

TEST_F(X11Test, theStandInDockIsADockWindowAtItsEdgeReservingItsStripOrHidesItself_x11) {
    struct Case {
        const char* orientation;
        bool autohide;
    };
    for (const Case& c : {Case{"right", false}, Case{"bottom", true}}) {
        // Each case gets its own preferences, and the same folder serves as the applications path,
        // so the applications of the machine have no part in the result.
        QTemporaryDir preferences;
        DomainDictionary dock;
        dock["orientation"] = PlistValue::string(c.orientation);
        dock["tilesize"] = PlistValue::real(40);
        dock["autohide"] = PlistValue::boolean(c.autohide);
        dock["persistent-apps"] = PlistValue::array({});
        test::writePlist(preferences.path() + "/com.apple.dock.plist", dock, false);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QUORVEL_PREFERENCES_DIR", preferences.path());
        environment.insert("QUORVEL_APPLICATIONS_PATH", preferences.path());
        program.setProcessEnvironment(environment);
        program.start(QUORVEL_DOCK_PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted(5000));

        std::vector<xcb_window_t> windows;
        QDeadlineTimer deadline(10000);
        // A started process has no window yet, so the loop keeps asking for up to 10 s and
        // recognises the window by the program's pid.
        while (windows.empty() && !deadline.hasExpired()) {
            windows = x_.dockWindowsOf(static_cast<uint32_t>(program.processId()));
            QThread::msleep(20);
        }
        if (c.autohide) {
            // Its window exists but is never mapped.
            ASSERT_FALSE(windows.empty());
            // Gives the program time to map the window if it were going to; checking at once would
            // pass even for a dock that appears a moment later.
            QThread::msleep(300);
            for (xcb_window_t window : windows) EXPECT_FALSE(x_.viewable(window));
            program.terminate();
            program.waitForFinished(5000);
            continue;
        }
        // Exactly one is required, because the geometry and strut checks below read the first
        // window and would miss a second.
        ASSERT_EQ(windows.size(), 1u) << c.orientation;
        const QRect frame = x_.geometry(windows[0]);
        const QSize screen = x_.screenSize();
        const auto strut = x_.strut(windows[0]);
        EXPECT_EQ(frame.x() + frame.width(), screen.width());
        // A tile size of 40 gives a strip of 63, which is 23 more than the tile, just as a tile of
        // 48 gives 71 in ScreenSpaceTests.cpp. The strut must reserve that same width.
        EXPECT_EQ(frame.width(), 63);
        ASSERT_TRUE(strut);
        EXPECT_EQ((*strut)[1], 63u);
        EXPECT_EQ((*strut)[6], static_cast<uint32_t>(frame.y()));
        // The end of a strut range is inclusive, hence the minus one: a window at y 100 with a
        // height of 200 ends at 299.
        EXPECT_EQ((*strut)[7], static_cast<uint32_t>(frame.y() + frame.height() - 1));
        // Stopped before the next case starts, so two docks never share the display.
        program.terminate();
        program.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace quorvel

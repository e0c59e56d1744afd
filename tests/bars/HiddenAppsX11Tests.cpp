// Hidden (minimised) applications as the X server and the window manager have them. Needs a real
// X server (run under xvfb-run); skipped without one.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/SystemWorkspace.h"
#include "platform/X11WindowFocus.h"
#include "tests/bars/BarsX11TestSupport.h"

namespace quorvel::test {
namespace {

RunningApplication appWithPid(qint64 pid) {
    RunningApplication app;
    app.pid = pid;
    return app;
}

TEST(HiddenAppsX11Test, anAppIsHiddenOnlyWhenAllItsWindowsAreAndUnhidingShowsThemAgain) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    shellApplication();
    XHarness x;
    ASSERT_TRUE(x.ok());
    X11WindowFocus focus;
    SystemWorkspace workspace(focus, SystemWorkspace::Options{.pollIntervalMs = 0});
    // Process ids no process has, so /proc adds no children.
    const qint64 app = QCoreApplication::applicationPid() + 300000;
    const RunningApplication running = appWithPid(app);

    // Without a window manager nothing is minimised, and nothing can show a window again.
    EXPECT_TRUE(workspace.canTellHidden());
    EXPECT_FALSE(workspace.canUnhide());
    const xcb_window_t bare = x.window(app + 1, {0, 0, 200, 100});
    EXPECT_FALSE(workspace.isHidden(appWithPid(app + 1)));
    EXPECT_FALSE(workspace.unhide(appWithPid(app + 1)));
    x.destroy(bare);

    WindowManager manager;
    ASSERT_TRUE(manager.start());
    EXPECT_TRUE(workspace.canUnhide());
    const xcb_window_t first = x.window(app, {20, 20, 300, 200});
    const xcb_window_t second = x.window(app, {60, 60, 300, 200});
    ASSERT_TRUE(waitFor([&] { return x.viewable(first) && x.viewable(second); }));
    EXPECT_FALSE(workspace.isHidden(running));
    EXPECT_FALSE(workspace.unhide(running));  // nothing to show

    x.iconify(first);
    ASSERT_TRUE(waitFor([&] { return !x.viewable(first); }));
    EXPECT_FALSE(workspace.isHidden(running)) << "one window is still shown";

    x.iconify(second);
    // The manager marks a window hidden before it unmaps it, so the two are waited for apart.
    ASSERT_TRUE(waitFor([&] { return workspace.isHidden(running); }));
    EXPECT_TRUE(waitFor([&] { return !x.viewable(second); }));

    EXPECT_TRUE(workspace.unhide(running));
    EXPECT_TRUE(waitFor([&] { return x.viewable(first) && x.viewable(second); }));
    EXPECT_TRUE(waitFor([&] { return !workspace.isHidden(running); }));

    // A process without a window is not hidden and has nothing to show.
    EXPECT_FALSE(workspace.isHidden(appWithPid(app + 2)));
    EXPECT_FALSE(workspace.unhide(appWithPid(app + 2)));
    x.destroy(first);
    x.destroy(second);
}

}  // namespace
}  // namespace quorvel::test

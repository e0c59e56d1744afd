// Needs a real X server (run under xvfb-run -s "-screen 0 1440x900x24"); skipped without one.
// Starts processes named "Dock": run under the machine-wide Dock lock.

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <cstdlib>
#include <functional>

#include "app/bars/BarController.h"
#include "app/bars/BarPlaceholder.h"
#include "app/bars/WindowScan.h"
#include "platform/QtScreenSource.h"
#include "platform/X11DockPlace.h"
#include "platform/X11WindowScanner.h"
#include "platform/fake/MemoryPointerState.h"
#include "tests/bars/BarsX11TestSupport.h"
#include "tests/platform/PlatformTestSupport.h"

namespace quorvel::test {
namespace {

// What the scanner sees, for a failure's message.
std::string describe(const WindowScanner& scanner) {
    std::string text;
    for (const ScannedWindow& window : scanner.scan().value_or(std::vector<ScannedWindow>())) {
        text += "[kind " + std::to_string(static_cast<int>(window.kind)) + " pid " +
                std::to_string(window.pid.value_or(-1)) + (window.ownedByDock ? " Dock" : "") +
                " " + std::to_string(window.bounds.width) + "x" +
                std::to_string(window.bounds.height) + "] ";
    }
    return text;
}

class WindowListX11Test : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        shellApplication();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not xcb";
        ASSERT_TRUE(x_.ok());
        if (GetParam()) {
            ASSERT_TRUE(manager_.start(x_));
        }
        ASSERT_TRUE(dock_.start(temp_.path()));
    }

    XHarness x_;
    WindowManager manager_;
    FakeDockProcess dock_;
    QTemporaryDir temp_;
};

TEST_P(WindowListX11Test, leavesOutOwnAndDockWindowsAndFollowsTheDocksWindow) {
    const qint64 own = QCoreApplication::applicationPid();
    const qint64 other = own + 100000;
    const xcb_window_t mine = x_.window(own, {0, 0, 500, 400});
    const xcb_window_t theirs = x_.window(other, {40, 60, 300, 200});
    const xcb_window_t dock =
        x_.window(dock_.pid(), {0, 900 - 71, 1440, 71}, XHarness::Type::dock, 71);
    // A desktop panel at the top reserving 30 points: never taken for the Dock.
    x_.window(other + 1, {0, 0, 1440, 30}, XHarness::Type::dock, 0, 30);
    (void)mine;
    (void)theirs;

    X11WindowScanner scanner({}, [] { return ScreenCoordinates(QRect(0, 0, 1440, 900)); });
    WindowScan scan;
    ASSERT_TRUE(waitFor([&] {
        scan = scanWindows(scanner, own);
        return scan.dockWindowOnScreen && scan.windowBounds.size() == 1;
    })) << describe(scanner);
    EXPECT_EQ(scan.windowBounds.front().size(), (Size{300, 200}));

    DockLayout hidden = DockLayout::make({}, {}, 48.0, {}, {}, {}, true);
    X11DockPlace place([&] { return std::optional<DockLayout>(hidden); }, true);
    EXPECT_TRUE(place.dockWindowFound());
    EXPECT_EQ(place.reservation(), (DockReservation{DockPosition::bottom, 71}));

    QSignalSpy changed(&place, &DockPlace::changed);
    x_.unmap(dock);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !scanWindows(scanner, own).dockWindowOnScreen && changed.count() > 0;
    }));
    // Without its window, a Dock that hides itself reserves nothing.
    EXPECT_FALSE(place.dockWindowFound());
    EXPECT_EQ(place.reservation(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, WindowListX11Test, ::testing::Bool());

// The real panels above the stand-in Dock (bottom edge, tile size 48), seen from the X server.
class PanelsX11Test : public ModelFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ModelFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not xcb";
        ASSERT_TRUE(x_.ok());
        DomainDictionary dock;
        dock["orientation"] = PlistValue::string("bottom");
        dock["tilesize"] = PlistValue::real(48);
        dock["persistent-apps"] = PlistValue::array({});
        writePlist(preferences_.path() + "/com.apple.dock.plist", dock, false);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEL_PREFERENCES_DIR", preferences_.path());
        environment.insert("QUORVEL_APPLICATIONS_PATH", preferences_.path());
        dock_.setProcessEnvironment(environment);
        dock_.start(QUORVEL_DOCK_PROGRAM, {});
        ASSERT_TRUE(dock_.waitForStarted(5000));

        place_ = std::make_unique<X11DockPlace>([] { return std::optional<DockLayout>(); }, true);
        ASSERT_TRUE(waitFor(
            [&] {
                return place_->reservation() == DockReservation{DockPosition::bottom, 71};
            },
            10000));
        screens_ = std::make_unique<QtScreenSource>(*place_);
        controller_ = std::make_unique<BarController>(
            model(), BarController::Services{*screens_, scanner_, pointer_, {}});
        controller_->setContentFactory(
            [](const Uuid&, bool) { return new BarPlaceholder(QSize(600, 64)); });
    }
    void TearDown() override {
        controller_.reset();
        screens_.reset();
        place_.reset();
        if (dock_.state() != QProcess::NotRunning) {
            dock_.terminate();
            dock_.waitForFinished(5000);
        }
        ModelFixture::TearDown();
    }
    xcb_window_t windowOf(const Uuid& id) {
        BarPanel* panel = controller_->panel(id);
        return panel ? static_cast<xcb_window_t>(panel->winId()) : XCB_NONE;
    }

    XHarness x_;
    QTemporaryDir preferences_;
    QProcess dock_;
    std::unique_ptr<X11DockPlace> place_;
    std::unique_ptr<QtScreenSource> screens_;
    X11WindowScanner scanner_;
    MemoryPointerState pointer_;
    std::unique_ptr<BarController> controller_;
};

TEST_F(PanelsX11Test, rowsStandAboveTheDocksStripAndHideOverAFullScreenWindow) {
    std::vector<Uuid> rows;
    model().editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        settings.bars.addRow(std::nullopt);
        for (const BarRow& row : settings.bars.rows()) rows.push_back(row.id);
    });
    controller_->start();
    ASSERT_TRUE(waitFor([&] {
        return x_.frameOf(windowOf(rows[0])) == QRect(420, 900 - 75 - 64, 600, 64) &&
               x_.frameOf(windowOf(rows[1])) == QRect(420, 900 - 143 - 64, 600, 64);
    })) << x_.frameOf(windowOf(rows[0])).y();
    EXPECT_TRUE(x_.viewable(windowOf(rows[0])));

    // This process's own full-screen window hides nothing.
    QWidget own;
    own.setGeometry(0, 0, 1440, 900);
    own.show();
    QCoreApplication::processEvents();
    controller_->tick();
    EXPECT_TRUE(x_.viewable(windowOf(rows[0])));
    own.hide();

    const qint64 other = QCoreApplication::applicationPid() + 100000;
    const xcb_window_t cover = x_.window(other, {0, 0, 1440, 900});
    ASSERT_TRUE(waitFor([&] {
        controller_->tick();
        return !x_.viewable(windowOf(rows[0])) && !x_.viewable(windowOf(rows[1]));
    }));
    x_.destroy(cover);
    ASSERT_TRUE(waitFor([&] {
        controller_->tick();
        return x_.viewable(windowOf(rows[0])) && x_.viewable(windowOf(rows[1]));
    }));
}

}  // namespace
}  // namespace quorvel::test

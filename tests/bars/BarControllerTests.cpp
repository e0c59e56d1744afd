/*
 * Checks where the bar controller puts its panels and when it shows, hides, keeps or closes them.
 * A test usually prepares settings and screens, calls start(), then either settle() for queued
 * work or place() for a direct pass, and compares panel frames. Two coordinate systems meet here:
 * the screen areas given to the fake have their origin at the bottom left with y going up, while
 * frameOf() answers in Qt's coordinates with y going down. Expected values are therefore written
 * as the screen's height less the distance from the bottom.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>

#include "tests/bars/BarControllerTestSupport.h"

namespace quorvel::test {
namespace {

class BarControllerTest : public BarFixture {};

// A window of another application covering the whole of the 1440 × 900 screen.
ScannedWindow fullScreenWindow(std::optional<qint64> pid, bool dock = false) {
    ScannedWindow window;
    window.pid = pid;
    window.ownedByDock = dock;
    window.bounds = {0, 0, 1440, 900};
    return window;
}

// The first row starts 71 + 4 = 75 points above the bottom edge, so its top is at 900 - 75 - 64 =
// 761.
TEST_F(BarControllerTest, rowsStackOutwardsFromTheDockAtTheBottomEdge) {
    const std::vector<Uuid> rows = showRows(2);
    bars().start();

    // 600 wide, centred on 1440; the bottom 4 points above the 71-point strip.
    EXPECT_EQ(frameOf(rows[0]), QRect(420, 900 - 75 - 64, 600, 64));
    // The first row ends at 75 + 64 = 139; a gap of 4 puts the second at 143 and its top at 900 -
    // 143 - 64 = 693.
    EXPECT_EQ(frameOf(rows[1]), QRect(420, 900 - (75 + 64 + 4) - 64, 600, 64));
    EXPECT_TRUE(shown(rows[0]));
    EXPECT_TRUE(shown(rows[1]));
    EXPECT_EQ(bars().state().side(), DockPosition::bottom);
    EXPECT_EQ(bars().state().dockTileSize(), 48);
    // The screen's 1440 points less 16.
    EXPECT_EQ(bars().state().availableLength(), 1424);
    EXPECT_TRUE(bars().observing());
}

TEST_F(BarControllerTest, rowsFollowTheDockToTheLeftEdgeAndAPrimaryScreenAwayFromTheOrigin) {
    ScreenInfo left = MemoryScreenSource::screen("Main", {0, 0, 1440, 900});
    // A Dock on the left shows only as a visible area that starts 71 points in and is 1440 - 71 =
    // 1369 wide.
    left.area.visible = {71, 0, 1369, 900};
    // Moves the primary screen in Qt's coordinates only; the areas above still start at 0, so the
    // expected frames add (100, 50).
    screens_->setPrimaryOrigin(QPoint(100, 50));
    screens_->setScreens({left});
    const std::vector<Uuid> rows = showRows(2);
    // Set before start(), since a panel's content takes its hint when it is made. A height of 400
    // on a 900-point screen leaves (900 - 400) / 2 = 250 above it.
    hints[rows[0]] = QSize(64, 400);
    hints[rows[1]] = QSize(64, 400);
    bars().start();

    // Beside the Dock, centred along the left edge; Qt puts the primary screen at (100, 50).
    EXPECT_EQ(frameOf(rows[0]), QRect(100 + 75, 50 + 250, 64, 400));
    // At a side edge the rows stack by width: 75 + 64 + 4 = 143 from the edge, plus the origin's
    // 100.
    EXPECT_EQ(frameOf(rows[1]), QRect(100 + 75 + 64 + 4, 50 + 250, 64, 400));
    EXPECT_EQ(bars().state().side(), DockPosition::left);
}

TEST_F(BarControllerTest, onlyAnotherApplicationsFullScreenWindowHidesTheRows) {
    struct Case {
        const char* what;
        ScannedWindow window;
        bool rowsShown;
    };
    // The window cases are told apart by process: own + 1 and own + 2 are simply identifiers that
    // differ from this test's.
    const qint64 own = QCoreApplication::applicationPid();
    const Case cases[] = {
        {"another application's window", fullScreenWindow(own + 1), false},
        {"a window whose owner is unknown", fullScreenWindow(std::nullopt), false},
        {"this application's window", fullScreenWindow(own), true},
        {"the Dock's window", fullScreenWindow(own + 2, true), true},
        {"a window 3 points short",
         [&] {
             ScannedWindow window = fullScreenWindow(own + 1);
             // At 1437 of 1440 points the window no longer counts as covering the screen.
             window.bounds.width -= 3;
             return window;
         }(),
         true},
    };
    // The rows do not hide with the Dock here, so only the full-screen window can be what hides
    // them.
    const std::vector<Uuid> rows = showRows(1, false);
    bars().start();
    for (const Case& c : cases) {
        windows_->setWindows({c.window});
        bars().place();
        EXPECT_EQ(shown(rows[0]), c.rowsShown) << c.what;
        // Taking the window away must bring the row back, which also gives the next case a visible
        // row to start from.
        windows_->setWindows({});
        bars().place();
        EXPECT_TRUE(shown(rows[0])) << c.what;
    }
}

TEST_F(BarControllerTest, aHiddenDockHidesRowsThatHideWithItAndLowersTheOthersToTheEdge) {
    // No reserved strip is passed, so the visible area is the whole screen, which is how a hidden
    // Dock looks.
    screens_->setScreens({MemoryScreenSource::screen("Main", {0, 0, 1440, 900})});
    const std::vector<Uuid> rows = showRows(2);
    editBars([&](BarSettings& bars) {
        bars.update(rows[1], [](BarRow& row) { row.hideWithDock = false; });
    });
    bars().start();
    EXPECT_FALSE(shown(rows[0]));
    ASSERT_TRUE(shown(rows[1]));
    // Without a strip to clear, only the 4-point gap remains: the top is at 900 - 4 - 64 = 832.
    EXPECT_EQ(frameOf(rows[1]), QRect(420, 900 - 4 - 64, 600, 64));

    // A Dock window on screen that reserves nothing: both rows, beyond its estimated thickness.
    ScannedWindow dock;
    dock.kind = ScannedWindow::Kind::dock;
    dock.pid = 4242;
    dock.ownedByDock = true;
    // Window bounds count y from the top, unlike screen areas: 829 + 71 = 900 puts this window at
    // the bottom edge.
    dock.bounds = {0, 829, 1440, 71};
    windows_->setWindows({dock});
    bars().place();
    EXPECT_TRUE(shown(rows[0]));
    // The same frame as above a reserved strip of 71 points.
    EXPECT_EQ(frameOf(rows[0]), QRect(420, 900 - 75 - 64, 600, 64));
}

TEST_F(BarControllerTest, aPassOverUnchangedScreensTouchesNoWindowAndTellsNoView) {
    showRows(2);
    bars().start();
    // Counted only after start(), so the first placement is not included. From here neither a
    // direct pass nor a tick may add an update or a signal.
    const int updates = bars().windowUpdates();
    QSignalSpy geometry(&bars().state(), &BarState::geometryChanged);
    QSignalSpy displayGeometry(&bars().state(), &BarState::displayGeometryChanged);
    bars().place();
    bars().tick();
    EXPECT_EQ(bars().windowUpdates(), updates);
    EXPECT_EQ(geometry.count(), 0);
    EXPECT_EQ(displayGeometry.count(), 0);
}

TEST_F(BarControllerTest, aContentThatGrowsIsPlacedAgainOnce) {
    const std::vector<Uuid> rows = showRows(1);
    bars().start();
    QSignalSpy placed(&bars(), &BarController::placed);
    // Both hints change before the event loop runs, so the two requests must merge into one
    // placement that uses the last size.
    content(rows[0])->setHint(QSize(700, 80));
    content(rows[0])->setHint(QSize(800, 80));
    settle();
    EXPECT_EQ(placed.count(), 1);
    // Centred again for the new width, (1440 - 800) / 2 = 320, with the bottom still 75 points up.
    EXPECT_EQ(frameOf(rows[0]), QRect(320, 900 - 75 - 80, 800, 80));
}

// Two screens: the primary (with the Dock) and a 1920 × 1080 one to its right, top-aligned.
class DisplayBarTest : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        // With y going up, 900 - 1080 = -180 is the bottom of the second screen, which puts its
        // top level with the main screen's at 900. In Qt's coordinates it spans y from 0 to 1080.
        ScreenInfo second = MemoryScreenSource::screen("Second", {1440, 900 - 1080, 1920, 1080});
        second.manufacturer = QStringLiteral("ACME");
        second.model = QStringLiteral("View 27");
        second.serialNumber = QStringLiteral("S123");
        twoScreens = {screens_->screens().front(), second};
        screens_->setScreens(twoScreens);
    }
    // Sets the second screen's bar and returns its identifier. The display list is refreshed first
    // because tests call this before start(), when the controller may not have read the changed
    // screens yet. Index 1 is the second screen, in the order SetUp() gave them.
    Uuid barFor(DisplayBarMode mode, DockPosition edge = DockPosition::bottom) {
        bars().refreshDisplays();
        const std::vector<ConnectedDisplay> displays = bars().state().displays();
        editBars([&](BarSettings& settings) {
            settings.updateDisplay(displays[1], displays, [&](DisplayBar& bar) {
                bar.mode = mode;
                bar.edge = edge;
            });
        });
        return model().settings().bars.displayBar(displays[1], displays)->id;
    }
    std::vector<ScreenInfo> twoScreens;
};

TEST_F(DisplayBarTest, aMirrorOrProfileBarSitsAtTheEdgeOfTheSecondScreen) {
    // Both modes run on one controller, so the second round changes the mode of a bar that is
    // already open and calls start() again.
    for (DisplayBarMode mode : {DisplayBarMode::mirror, DisplayBarMode::profile}) {
        const Uuid bar = barFor(mode);
        bars().start();
        bars().sync();
        settle();
        ASSERT_TRUE(shown(bar)) << int(mode);
        // Centred on the second screen, 4 points above its bottom edge (Qt y 1080).
        EXPECT_EQ(frameOf(bar), QRect(1440 + 960 - 300, 1080 - 4 - 64, 600, 64));
        EXPECT_EQ(bars().displayOrder(), std::vector<Uuid>{bar});
        const BarGeometry geometry = bars().state().displayGeometry().at(bar);
        // The length is 1920 - 16 = 1904, by the same margin as the rows on the main screen.
        EXPECT_EQ(geometry, (BarGeometry{DockPosition::bottom, 48, 1904}));
    }
    // Mirroring reads the live Dock.
    EXPECT_TRUE(bars().state().dockLayout().has_value());
}

TEST_F(DisplayBarTest, aDisplayThatGoesAwayClosesItsBarAndKeepsItsSettings) {
    const Uuid bar = barFor(DisplayBarMode::profile);
    bars().start();
    settle();
    // A QPointer turns null once the panel is deleted, so the test can tell a closed panel from a
    // hidden one.
    QPointer<BarPanel> panel = bars().panel(bar);
    ASSERT_TRUE(panel);
    screens_->setScreens({twoScreens.front()});
    settle();
    EXPECT_FALSE(panel);
    EXPECT_TRUE(bars().displayOrder().empty());
    EXPECT_FALSE(bars().state().displayGeometry().contains(bar));
    // Only the panel and its geometry go; the stored settings are what lets the bar return when
    // the screen does.
    EXPECT_TRUE(model().settings().bars.displayBar(bar).has_value());

    screens_->setScreens(twoScreens);
    settle();
    EXPECT_TRUE(shown(bar));
}

TEST_F(DisplayBarTest, panelsAreKeptWhileWantedAndClosedWhenNot) {
    const std::vector<Uuid> rows = showRows(2);
    const Uuid bar = barFor(DisplayBarMode::mirror);
    bars().start();
    settle();
    QPointer<BarPanel> first = bars().panel(rows[0]);
    QPointer<BarPanel> display = bars().panel(bar);
    // The native window's identifier is compared as well, since a panel object could survive while
    // its window is created anew.
    const WId window = first->winId();
    // The rows come first in their order, then the display bar.
    ASSERT_EQ(bars().visiblePanels(),
              (std::vector<BarPanel*>{first, bars().panel(rows[1]), display}));

    QSignalSpy synced(&bars(), &BarController::synced);
    editBars([](BarSettings& settings) { settings.setDockScrollDelay(1.5); });
    editBars([](BarSettings& settings) { settings.scrollWraps = false; });
    settle();
    EXPECT_EQ(synced.count(), 1);  // two changes, one synchronisation
    EXPECT_EQ(bars().panel(rows[0]), first.data());
    EXPECT_EQ(first->winId(), window);

    // Turning the rows off closes their panels but not the display bar, and that one panel is
    // enough to keep the controller observing.
    editBars([](BarSettings& settings) { settings.showRows = false; });
    settle();
    EXPECT_FALSE(first);
    EXPECT_TRUE(display);
    EXPECT_TRUE(bars().observing());

    // With the last bar set to none no panel is wanted, so observing must end too.
    editBars([&](BarSettings& settings) {
        settings.updateDisplay(bar, [](DisplayBar& edited) { edited.mode = DisplayBarMode::none; });
    });
    settle();
    EXPECT_FALSE(display);
    EXPECT_FALSE(bars().observing());
    EXPECT_TRUE(bars().visiblePanels().empty());
}

TEST_F(DisplayBarTest, aBarAtTheDocksEdgeOfTheDocksScreenGoesBeyondTheRows) {
    // The Dock reserves 50 points at the bottom of the second screen and none on the first.
    std::vector<ScreenInfo> screens = twoScreens;
    // Moves the Dock from the first screen to the second by changing nothing but the visible
    // areas.
    screens[0].area.visible = screens[0].area.frame;
    // With y going up, raising the lower edge and shortening the height by the same 50 keeps the
    // top where it was.
    screens[1].area.visible.y += 50;
    screens[1].area.visible.height -= 50;
    screens_->setScreens(screens);
    const Uuid bar = barFor(DisplayBarMode::mirror);
    bars().start();
    settle();
    // No rows: the bar clears the Dock by itself, at 50 + 4.
    EXPECT_EQ(frameOf(bar).bottom() + 1, 1080 - 54);

    // Two rows of 64 on that screen reach 54 + 68 + 68.
    const std::vector<Uuid> rows = showRows(2);
    settle();
    // The rows take the place next to the Dock, where the bar was a moment ago.
    EXPECT_EQ(frameOf(rows[0]).bottom() + 1, 1080 - 54);
    // Each row takes 64 plus a gap of 4, so the bar starts at 54 + 68 + 68 = 190 from the bottom.
    EXPECT_EQ(frameOf(bar).bottom() + 1, 1080 - 190);

    // A bar on another edge ignores the rows.
    editBars([&](BarSettings& settings) {
        settings.updateDisplay(bar, [](DisplayBar& edited) { edited.edge = DockPosition::right; });
    });
    settle();
    // Only the 4-point gap to the right edge is left; right() needs the same added 1 as bottom().
    EXPECT_EQ(frameOf(bar).right() + 1, 1440 + 1920 - 4);
}

// Two monitors of one model that report no serial number, on DP-1 and DP-2 right of the main one.
TEST_F(BarControllerTest, twinMonitorsWithoutASerialNumberEachKeepTheirOwnBar) {
    const ScreenInfo main = screens_->screens().front();
    // The twins differ only in connector name and position, so nothing the monitor reports about
    // itself can tell them apart.
    const auto twin = [](const char* connector, double x) {
        ScreenInfo screen = MemoryScreenSource::screen(connector, {x, 900 - 1080, 1920, 1080});
        screen.manufacturer = QStringLiteral("GSM");
        screen.model = QStringLiteral("24MK430H");
        screen.widthMm = 527;
        screen.heightMm = 296;
        return screen;
    };
    screens_->setScreens({main, twin("DP-1", 1440), twin("DP-2", 3360)});
    bars().refreshDisplays();
    const std::vector<ConnectedDisplay> displays = bars().state().displays();
    ASSERT_EQ(displays.size(), 3u);
    // Equal keys would make both screens share one settings entry, and the second update below
    // would overwrite the first.
    EXPECT_NE(displays[1].key, displays[2].key);
    editBars([&](BarSettings& settings) {
        settings.updateDisplay(displays[1], displays,
                               [](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
        settings.updateDisplay(displays[2], displays, [](DisplayBar& bar) {
            // A different mode and edge for the second twin make a mix-up visible in the frames
            // checked further down.
            bar.mode = DisplayBarMode::profile;
            bar.edge = DockPosition::right;
        });
    });
    const BarSettings& stored = model().settings().bars;
    ASSERT_EQ(stored.displays().size(), 2u);
    const Uuid left = stored.displayBar(displays[1], displays)->id;
    const Uuid right = stored.displayBar(displays[2], displays)->id;
    ASSERT_NE(left, right);
    bars().start();
    settle();
    // The bars are listed in the order of their screens.
    EXPECT_EQ(bars().displayOrder(), (std::vector<Uuid>{left, right}));
    EXPECT_TRUE(shown(left));
    EXPECT_TRUE(shown(right));
    EXPECT_EQ(frameOf(left).left(), 1440 + 960 - 300);
    EXPECT_EQ(frameOf(right).right() + 1, 3360 + 1920 - 4);

    // DP-2's monitor unplugged and plugged in again gets its own bar back, on its own screen.
    screens_->setScreens({main, twin("DP-1", 1440)});
    settle();
    EXPECT_EQ(bars().displayOrder(), std::vector<Uuid>{left});
    // The twins come back with their places swapped: DP-2 is now at 1440 and DP-1 at 3360. Bars
    // must follow the connector, not the position or the place in the list.
    screens_->setScreens({main, twin("DP-2", 1440), twin("DP-1", 3360)});
    settle();
    EXPECT_EQ(bars().displayOrder(), (std::vector<Uuid>{right, left}));
    EXPECT_EQ(frameOf(right).right() + 1, 1440 + 1920 - 4);
    EXPECT_EQ(frameOf(left).left(), 3360 + 960 - 300);
    // Unplugging and swapping must reuse the two stored entries rather than add new ones.
    EXPECT_EQ(model().settings().bars.displays().size(), 2u);
}

TEST_F(BarControllerTest, aScreenListThatChangedUnnoticedIsReadAgainWithoutLooping) {
    const std::vector<Uuid> rows = showRows(1);
    bars().start();
    // With signals blocked the controller is not told of the new screen, so place() has to notice
    // the difference by itself.
    screens_->blockSignals(true);
    screens_->setScreens({MemoryScreenSource::screen("Main", {0, 0, 1440, 900}, 71),
                          MemoryScreenSource::screen("Second", {1440, 0, 800, 600})});
    screens_->blockSignals(false);
    const int reads = screens_->reads();
    bars().place();
    EXPECT_EQ(bars().state().displays().size(), 2u);
    // The bound catches a pass that reads the screens, finds a change and starts itself over
    // without end.
    EXPECT_LE(screens_->reads() - reads, 4);
    EXPECT_TRUE(shown(rows[0]));
}

TEST_F(BarControllerTest, badScreensAndSizesNeverMakeAWindowOfANegativeOrAbsurdSize) {
    const std::vector<Uuid> rows = showRows(2);
    // The hints lie far outside what a window can have; the sizes expected below show them brought
    // to 1 at the low end and 16384 at the high end.
    hints[rows[0]] = QSize(-50, -3);
    hints[rows[1]] = QSize(1000000, 1000000);
    bars().start();
    EXPECT_EQ(frameOf(rows[0]).size(), QSize(1, 1));
    EXPECT_EQ(frameOf(rows[1]).size(), QSize(16384, 16384));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty frame, a negative one and one with a NaN width. NaN compares false with everything,
    // so a plain "width <= 0" check would let it through.
    for (const Rect& frame : {Rect{0, 0, 0, 0}, Rect{0, 0, -1440, -900}, Rect{0, 0, nan, 900}}) {
        ScreenInfo bad;
        bad.area = {frame, frame};
        screens_->setScreens({bad});
        bars().place();  // leaves the panels where they were
        EXPECT_EQ(frameOf(rows[0]).size(), QSize(1, 1));
    }

    // A tile size that is not finite in the live Dock is the default size.
    screens_->setScreens({MemoryScreenSource::screen("Main", {0, 0, 1440, 900})});
    DockLayout dock = layoutOf({"Mail"});
    dock.values.edit()["tilesize"] = PlistValue::real(std::numeric_limits<double>::infinity());
    model().setCurrent(dock);
    bars().place();
    EXPECT_EQ(bars().state().dockTileSize(), 48);
}

TEST_F(BarControllerTest, startingTwiceObservesOnce) {
    showRows(1);
    bars().start();
    bars().start();
    // Attached after both starts, so it counts only what the two changes below cause. A second set
    // of connections would show as extra synchronisations.
    QSignalSpy synced(&bars(), &BarController::synced);
    editBars([](BarSettings& settings) { settings.scrollOnBars = false; });
    settle();
    EXPECT_EQ(synced.count(), 1);
    screens_->setScreens(screens_->screens());
    // Setting the same screens again still counts as a change, and it synchronises at once: there
    // is no settle() in between, unlike after the settings edit.
    EXPECT_EQ(synced.count(), 2);
}

TEST_F(BarControllerTest, aHoverOnlyRowTurnedOrdinaryIsNoLongerOpen) {
    const std::vector<Uuid> rows = showRows(1);
    editBars([&](BarSettings& bars) {
        bars.update(rows[0], [](BarRow& row) { row.hoverOnly = true; });
    });
    bars().start();
    // Opens the row directly in the state instead of sending pointer events, so no closing delay
    // is involved.
    bars().state().setExpanded({rows[0]});
    editBars([&](BarSettings& bars) {
        bars.update(rows[0], [](BarRow& row) { row.hoverOnly = false; });
    });
    settle();
    // Without this cleanup the identifier would stay in the expanded set although the row no
    // longer opens on hover.
    EXPECT_TRUE(bars().state().expanded().empty());
}

TEST_F(BarControllerTest, theTickForgetsADragThatEndedOutsideEveryBar) {
    const std::vector<Uuid> rows = showRows(1);
    bars().start();
    bars().state().setDragging(BarState::Dragged{rows[0], Uuid::random(), DockSection::apps, 0});
    // While the button is held, a tick must leave the drag alone.
    pointer_->setButtonDown(true);
    bars().tick();
    EXPECT_TRUE(bars().state().dragging().has_value());
    // Our own drag session's drop comes through the X server after the button is up there.
    bars().state().setDragSessionOpen(true);
    pointer_->setButtonDown(false);
    bars().tick();
    EXPECT_TRUE(bars().state().dragging().has_value()) << "a drop on its way was forgotten";
    bars().state().setDragSessionOpen(false);
    // With the session closed and the button up, nothing can still finish the drag, so the next
    // tick drops it.
    bars().tick();
    EXPECT_FALSE(bars().state().dragging().has_value());
}

}  // namespace
}  // namespace quorvel::test

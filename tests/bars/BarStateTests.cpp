/*
 * Covers the state that bars draw from and the reader that gives displays their lasting keys. The
 * state signals only real changes and decides whether a tile's app is running. The reader turns
 * the screens of an in-memory source into displays, looking at the source again on each call, so
 * the tests swap the screens and compare keys before and after. Those keys must survive a change
 * of port or order, because stored bars find their display by them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/bars/BarState.h"
#include "app/bars/DisplayReader.h"
#include "core/dock/DockTile.h"
#include "platform/fake/MemoryScreenSource.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

TEST(BarStateTest, settersTellOnlyOfARealChange) {
    shellApplication();
    BarState state;
    QSignalSpy geometry(&state, &BarState::geometryChanged);
    QSignalSpy displays(&state, &BarState::displaysChanged);
    QSignalSpy layout(&state, &BarState::dockLayoutChanged);
    // These five values are what a new state already holds, so none of the setters may signal.
    state.setSide(DockPosition::bottom);
    state.setDockTileSize(48);
    state.setAvailableLength(1200);
    state.setDisplays({});
    state.setDockLayout(std::nullopt);
    EXPECT_EQ(geometry.count() + displays.count() + layout.count(), 0);
    // Going from 48 to 47 is one geometry change. Going from no layout to an empty one counts as a
    // change too, but setting an equal layout again does not.
    state.setDockTileSize(47);
    state.setDockLayout(DockLayout());
    state.setDockLayout(DockLayout());
    EXPECT_EQ(geometry.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(state.geometry(), (BarGeometry{DockPosition::bottom, 47, 1200}));
}

// Either match is enough: the identifier, or the path once cleaned up, so
// "/Applications/./Notes.app/" matches "/Applications/Notes.app". A folder tile never counts as
// running, even at a running app's path.
TEST(BarStateTest, anAppTileRunsByIdentifierOrByTheStandardisedPathOfItsBundle) {
    BarState state;
    state.setRunning({"com.example.Mail"});
    state.setRunningPaths({"/Applications/Notes.app"});
    struct Case {
        const char* what;
        PlistValue tile;
        bool running;
    };
    const Case cases[] = {
        {"by identifier", DockTile::app("Mail", "/Elsewhere/Mail.app", "com.example.Mail"), true},
        {"by path, another identifier",
         DockTile::app("Notes", "/Applications/./Notes.app/", "com.other.Notes"), true},
        {"neither", DockTile::app("Maps", "/Applications/Maps.app", "com.example.Maps"), false},
        {"a folder at a running path",
         DockTile::folder("Notes", "/Applications/Notes.app", 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state.isRunning(DockTile(c.tile, 0)), c.running) << c.what;
    }
}

TEST(DisplayReaderTest, aMonitorIsKnownByItsEdidWhateverItsPort) {
    ScreenInfo main = MemoryScreenSource::screen("Virtual-1", {0, 0, 1440, 900}, 71);
    ScreenInfo monitor = MemoryScreenSource::screen("DP-1", {1440, 0, 1920, 1080});
    monitor.manufacturer = QStringLiteral("ACME");
    monitor.model = QStringLiteral("View 27");
    monitor.serialNumber = QStringLiteral("S123");
    monitor.widthMm = 596.7;
    monitor.heightMm = 335.6;
    MemoryScreenSource screens({main, monitor});
    DisplayReader reader(screens);
    const std::vector<ConnectedDisplay> first = reader.connectedDisplays();
    ASSERT_EQ(first.size(), 2u);
    // Reading unchanged screens twice must give equal displays, keys included.
    EXPECT_EQ(first, reader.connectedDisplays());
    EXPECT_TRUE(first[0].isMain);
    EXPECT_FALSE(first[1].isMain);
    EXPECT_EQ(first[1].name, "View 27");
    // The fallback key holds the model and the physical size in whole millimetres: 596.7 x 335.6
    // is rounded to 597x336.
    EXPECT_EQ(first[1].fallbackKey, "name:View 27@597x336");
    // Stored bars hold this key: it never changes.
    EXPECT_EQ(first[1].key, "uuid:EC0E99D7-83F0-5C49-BCAE-857B44BE53E4");

    // Another port, the same monitor: the same key. Another serial: another key.
    monitor.name = QStringLiteral("HDMI-2");
    // The existing reader sees the new list on its next call and needs no rebuilding.
    screens.setScreens({main, monitor});
    EXPECT_EQ(reader.connectedDisplays()[1].key, first[1].key);
    monitor.serialNumber = QStringLiteral("S124");
    screens.setScreens({main, monitor});
    EXPECT_NE(reader.connectedDisplays()[1].key, first[1].key);

    // No EDID and no physical size: the connector's name and the frame's size.
    EXPECT_EQ(first[0].key, "name:Virtual-1@1440x900");
    EXPECT_EQ(first[0].key, first[0].fallbackKey);
    // The 71 given when the screen was made comes back as the top of its visible area.
    EXPECT_EQ(first[0].area.visible.y, 71);
}

TEST(DisplayReaderTest, twinMonitorsWithoutASerialNumberAreToldApartByTheirConnector) {
    const ScreenInfo main = MemoryScreenSource::screen("eDP-1", {0, 0, 1440, 900}, 71);
    const auto twin = [](const char* connector, double x) {
        ScreenInfo screen = MemoryScreenSource::screen(connector, {x, 0, 1920, 1080});
        screen.manufacturer = QStringLiteral("GSM");
        screen.model = QStringLiteral("24MK430H");
        // A serial number of blanks must count as missing; taken as a real one, it would be the
        // same for both twins and could not tell them apart.
        screen.serialNumber = QStringLiteral("  ");
        screen.widthMm = 527;
        screen.heightMm = 296;
        return screen;
    };
    MemoryScreenSource screens({main, twin("DP-1", 1440), twin("DP-2", 3360)});
    DisplayReader reader(screens);
    const std::vector<ConnectedDisplay> both = reader.connectedDisplays();
    ASSERT_EQ(both.size(), 3u);
    // Stored bars hold these keys: made of the maker, the model and the connector, they never
    // change.
    EXPECT_EQ(both[1].key, "uuid:7FC4BA4E-6371-509C-B2C9-318B7186D94C");
    EXPECT_EQ(both[2].key, "uuid:C979AA6A-89C4-5C3B-B001-37AAF308CE7A");
    // The name and the fallback key stay those of the model, so a bar stored before the
    // connector counted still finds its monitor.
    EXPECT_EQ(both[1].name, "24MK430H");
    EXPECT_EQ(both[1].fallbackKey, "name:24MK430H@527x296");
    // The twins share one fallback key, so it finds the model but cannot say which of the two is
    // meant.
    EXPECT_EQ(both[2].fallbackKey, both[1].fallbackKey);

    // Unplugged and plugged in again, alone or after its twin: each keeps its key.
    screens.setScreens({main, twin("DP-2", 1440)});
    // DP-2 now comes first and starts at x 1440 instead of 3360, yet keeps its key: neither its
    // place in the list nor its position counts.
    EXPECT_EQ(reader.connectedDisplays()[1].key, both[2].key);
    screens.setScreens({main, twin("DP-2", 1440), twin("DP-1", 3360)});
    EXPECT_EQ(reader.connectedDisplays()[2].key, both[1].key);

    // A screen without a model keeps its connector's name as its key.
    ScreenInfo virtualScreen = MemoryScreenSource::screen("Virtual-2", {1440, 0, 1024, 768});
    virtualScreen.manufacturer = QStringLiteral("GSM");
    screens.setScreens({main, virtualScreen});
    // A maker alone is not enough for a UUID key, so the connector and the frame size serve
    // instead.
    EXPECT_EQ(reader.connectedDisplays()[1].key, "name:Virtual-2@1024x768");
}

// Both screens of a mirrored pair are marked, not just the second. The third has the same size but
// starts at x 1440, so it is no mirror and can have a bar.
TEST(DisplayReaderTest, screensWithTheSameFrameAreMirrors) {
    const ScreenInfo main = MemoryScreenSource::screen("A", {0, 0, 1440, 900});
    const ScreenInfo copy = MemoryScreenSource::screen("B", {0, 0, 1440, 900});
    const ScreenInfo other = MemoryScreenSource::screen("C", {1440, 0, 1440, 900});
    MemoryScreenSource screens({main, copy, other});
    const std::vector<ConnectedDisplay> displays = DisplayReader(screens).connectedDisplays();
    EXPECT_TRUE(displays[0].mirrored);
    EXPECT_TRUE(displays[1].mirrored);
    EXPECT_FALSE(displays[1].canHaveBar());
    EXPECT_FALSE(displays[2].mirrored);
    EXPECT_TRUE(displays[2].canHaveBar());
}

}  // namespace
}  // namespace quorvel::test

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
    state.setSide(DockPosition::bottom);
    state.setDockTileSize(48);
    state.setAvailableLength(1200);
    state.setDisplays({});
    state.setDockLayout(std::nullopt);
    EXPECT_EQ(geometry.count() + displays.count() + layout.count(), 0);
    state.setDockTileSize(47);
    state.setDockLayout(DockLayout());
    state.setDockLayout(DockLayout());
    EXPECT_EQ(geometry.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(state.geometry(), (BarGeometry{DockPosition::bottom, 47, 1200}));
}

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
    EXPECT_EQ(first, reader.connectedDisplays());
    EXPECT_TRUE(first[0].isMain);
    EXPECT_FALSE(first[1].isMain);
    EXPECT_EQ(first[1].name, "View 27");
    EXPECT_EQ(first[1].fallbackKey, "name:View 27@597x336");
    ASSERT_TRUE(first[1].key.starts_with("uuid:"));
    const std::string uuid = first[1].key.substr(5);
    EXPECT_EQ(uuid, QString::fromStdString(uuid).toUpper().toStdString());

    // Another port, the same monitor: the same key. Another serial: another key.
    monitor.name = QStringLiteral("HDMI-2");
    screens.setScreens({main, monitor});
    EXPECT_EQ(reader.connectedDisplays()[1].key, first[1].key);
    monitor.serialNumber = QStringLiteral("S124");
    screens.setScreens({main, monitor});
    EXPECT_NE(reader.connectedDisplays()[1].key, first[1].key);

    // No EDID and no physical size: the connector's name and the frame's size.
    EXPECT_EQ(first[0].key, "name:Virtual-1@1440x900");
    EXPECT_EQ(first[0].key, first[0].fallbackKey);
    EXPECT_EQ(first[0].area.visible.y, 71);
}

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

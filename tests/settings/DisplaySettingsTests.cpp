/*
 * Drives the settings page for displays over a real model and a hand-filled BarState. Each test
 * sets the connected displays and stored bars first, then builds the page with makeTab, finds
 * widgets by object name and clicks them. A click goes to the model and may queue a rebuild of the
 * page, so the tests let the event loop settle before they read widgets again. Results are read
 * back from the model's settings, the recording opener and two counters, one for settings writes
 * and one for refreshes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/bars/BarState.h"
#include "app/settings/DisplaySettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsView.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

ConnectedDisplay display(const char* key, const char* name, ScreenArea area, bool isMain,
                         bool mirrored = false) {
    // The second field is derived from the key: "main" gives "main-fallback". The two keys
    // therefore differ, and a test can tell which one a stored bar carries.
    return {key, std::string(key) + "-fallback", name, area, isMain, mirrored};
}

// Two displays side by side; the Dock reserves 70 points at the bottom of the main one.
const ConnectedDisplay mainDisplay =
    display("main", "Built-in", {{0, 0, 1440, 900}, {0, 70, 1440, 805}}, true);
// Nothing is reserved at the bottom here. Of 1080 points 1055 are usable, which leaves 25 at the
// top, as on the main display, where 70 + 805 leaves 25 of 900.
const ConnectedDisplay second =
    display("second", "Studio", {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1055}}, false);

class DisplaySettingsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        state.setDisplays({mainDisplay, second});
    }
    DisplaySettings& makeTab() {
        // The lambda stands for the page's request to read the displays again; here it is just
        // counted and the displays in state stay as the test set them.
        tab.reset(new DisplaySettings({model(), state, store, *opener_, [this] { ++refreshes; }}));
        return *tab;
    }
    // The section of a display, found by its key.
    QWidget* section(const char* key) { return tab->findChild<QWidget*>(QString::fromLatin1(key)); }
    QButtonGroup* group(QWidget* in, const char* name) {
        return in ? in->findChild<QButtonGroup*>(QString::fromLatin1(name)) : nullptr;
    }
    // Clicks a segment the way a user does and lets the queued rebuild run.
    void choose(QButtonGroup* buttons, int id) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // expectations still run.
        ASSERT_NE(buttons, nullptr);
        buttons->button(id)->click();
        settle();
    }
    void countWrites() {
        QObject::connect(&model(), &AppModel::settingsChanged, [this] { ++writes; });
    }
    void TearDown() override {
        // The page holds references to the model, state and store, so it is destroyed before the
        // base fixture cleans up.
        tab.reset();
        WindowsFixture::TearDown();
    }

    BarState state;
    SettingsTabStore store;
    std::unique_ptr<DisplaySettings> tab;
    int refreshes = 0;
    int writes = 0;
};

TEST_F(DisplaySettingsTest, TheMainDisplayNamesTheDockAndLeadsToTheRows) {
    DisplaySettings& settings = makeTab();
    const auto headers = settings.findChildren<QLabel*>(QStringLiteral("displayHeader"));
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0]->text(), "Built-in · Main display · Apple’s Dock is here");
    EXPECT_EQ(headers[1]->text(), "Studio");

    // The window and the separately built page share one store. The page's button changes the tab
    // in that store and the window follows; the opener just records that "settings" was asked for.
    SettingsView view(SettingsView::Tabs{model(), store, *opener_, nullptr, {}});
    view.show();
    settings.findChild<QPushButton*>(QStringLiteral("rowsAboveTheDock"))->click();
    EXPECT_EQ(view.selectedTab(), "rows");
    EXPECT_EQ(store.value(), "rows");
    EXPECT_EQ(opener_->opened, QStringList{QStringLiteral("settings")});
}

TEST_F(DisplaySettingsTest, ANewDisplayStartsAtNoneAndMirrorDockStoresItsBar) {
    makeTab();
    // Ids in the mode group used here are 0 for None and 1 for Mirror Dock. With None there is no
    // edge group at all, so its lookup gives null until a mode is chosen.
    EXPECT_TRUE(group(section("second"), "mode")->button(0)->isChecked());
    EXPECT_EQ(group(section("second"), "edge"), nullptr);
    countWrites();
    choose(group(section("second"), "mode"), 1);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(model().settings().bars.displays().size(), 1u);
    DisplayBar bar = model().settings().bars.displays()[0];
    EXPECT_EQ(bar.mode, DisplayBarMode::mirror);
    EXPECT_EQ(bar.edge, DockPosition::bottom);
    EXPECT_EQ(bar.iconSize, BarIconSize::dock);
    EXPECT_TRUE(bar.leaveRoomForDock);
    // The bar is stored under the display's key, not under "second-fallback".
    EXPECT_EQ(bar.key, "second");
    EXPECT_NE(group(section("second"), "edge"), nullptr);

    // Id 2 in the edge group is the right edge. The groups are looked up anew for each click,
    // since the rebuild after the previous one can replace them.
    choose(group(section("second"), "edge"), 2);
    choose(group(section("second"), "mode"), 0);  // None keeps the other fields
    bar = model().settings().bars.displays()[0];
    EXPECT_EQ(bar.mode, DisplayBarMode::none);
    EXPECT_EQ(bar.edge, DockPosition::right);
    // One write per click: mirror, right edge, None.
    EXPECT_EQ(writes, 3);
}

TEST_F(DisplaySettingsTest, AMirroredDisplayShowsOnlyItsTextAndKeepsItsBar) {
    AppSettings settings = model().settings();
    settings.bars.updateDisplay(second, {mainDisplay, second},
                                [](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
    model().setSettings(settings);
    // The flag on the connected display is separate from the bar's mode of the same word. The
    // stored bar is in mirror mode, while the display itself is reported as mirrored.
    ConnectedDisplay mirrored = second;
    mirrored.mirrored = true;
    state.setDisplays({mainDisplay, mirrored});
    makeTab();
    EXPECT_EQ(group(section("second"), "mode"), nullptr);
    // A mirrored display still counts as connected, so its stored bar must not turn up among the
    // disconnected ones.
    EXPECT_EQ(tab->findChild<QWidget*>(QStringLiteral("notConnected")), nullptr);
}

TEST_F(DisplaySettingsTest, ADisconnectedBarIsListedWithItsSummaryUntilForgotten) {
    const Uuid work = addProfile("Work");
    AppSettings settings = model().settings();
    settings.bars.updateDisplay(second, {mainDisplay, second}, [&](DisplayBar& bar) {
        bar.mode = DisplayBarMode::profile;
        bar.profileID = work;
    });
    model().setSettings(settings);
    // The bar was stored while both displays were known; leaving one out now makes it an orphan
    // that the page must list on its own.
    state.setDisplays({mainDisplay});
    makeTab();
    QWidget* notConnected = tab->findChild<QWidget*>(QStringLiteral("notConnected"));
    ASSERT_NE(notConnected, nullptr);
    EXPECT_EQ(notConnected->findChild<QLabel*>(QStringLiteral("summary"))->text(), "Profile: Work");
    countWrites();
    notConnected->findChild<QPushButton*>(QStringLiteral("forget"))->click();
    settle();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(model().settings().bars.displays().empty());
    EXPECT_EQ(tab->findChild<QWidget*>(QStringLiteral("notConnected")), nullptr);
}

TEST_F(DisplaySettingsTest, EveryFramedBoxHoldsRowsAndTheLastFooterStandsAlone) {
    AppSettings settings = model().settings();
    settings.bars.updateDisplay(second, {mainDisplay, second},
                                [](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
    model().setSettings(settings);
    // The bar stored for the second display matters in the last two cases: there its display is
    // gone, so the page has a disconnected bar to show besides the connected displays, or with
    // none.
    const std::vector<std::vector<ConnectedDisplay>> setUps = {
        {mainDisplay, second}, {mainDisplay}, {}};
    for (const std::vector<ConnectedDisplay>& displays : setUps) {
        state.setDisplays(displays);
        DisplaySettings& page = makeTab();
        page.resize(660, 580);
        page.show();
        settle();
        for (QFrame* frame : page.findChildren<QFrame*>()) {
            // Frames of another shape, such as separators, and hidden frames are passed over.
            // Direct children alone are looked at, and a frame without children fails too, as
            // any_of over nothing is false.
            if (frame->frameShape() != QFrame::StyledPanel || !frame->isVisible()) continue;
            const QList<QWidget*> rows = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [](QWidget* row) { return row->isVisible(); }))
                << "an empty framed box with " << displays.size() << " displays";
        }
        auto* footer = page.findChild<QLabel*>(QStringLiteral("displaysFooter"));
        ASSERT_NE(footer, nullptr);
        EXPECT_TRUE(footer->isVisible());
        EXPECT_TRUE(footer->text().startsWith("Apple’s Dock stays on one display"));
    }
}

TEST_F(DisplaySettingsTest, ComingIntoViewReadsTheDisplaysAgain) {
    makeTab().show();
    // The count takes in building as well as showing the page, so the two together must ask once.
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace quorvel::test

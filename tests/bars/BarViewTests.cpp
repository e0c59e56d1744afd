/*
 * Tests whole rows and display bars: what a view makes of the settings, the profile library and
 * the shared bars state. A test first prepares the model through the fixture's helpers, then
 * builds a BarView or DisplayBarView on the returned id and looks into its BarContent, which holds
 * the badge, the tiles and the separator. A new view is filled at once, but later changes to the
 * model or state_ reach it through a queued refresh, so those tests call settle() before they look
 * again.
 */
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QMenu>
#include <cmath>
#include <limits>

#include "app/bars/BarBadge.h"
#include "app/bars/BarHandle.h"
#include "app/views/TileIcon.h"
#include "tests/bars/BarViewTestSupport.h"

namespace quorvel::test {
namespace {

using BarViewTest = BarViewFixture;

// What a row shows: the handle only while a hover-only row is closed and none of its tiles is
// being dragged.
TEST_F(BarViewTest, aClosedHoverOnlyRowIsASmallHandleAcrossItsEdge) {
    const Uuid row = showRow([](BarRow& edited) { edited.hoverOnly = true; });
    struct Case {
        DockPosition side;
        QSize size;
    };
    // The handle is 62 along the screen edge and 21 across it, so the left and right cases swap
    // width and height.
    for (const Case& c : {Case{DockPosition::bottom, {62, 21}}, Case{DockPosition::left, {21, 62}},
                          Case{DockPosition::right, {21, 62}}}) {
        // Set before the view is built, so the view starts out on this side and no settle() is
        // needed.
        state_.setSide(c.side);
        BarView view(services(), row);
        ASSERT_FALSE(view.handle()->isHidden());
        EXPECT_TRUE(view.content()->isHidden());
        EXPECT_EQ(view.sizeHint(), c.size) << toString(c.side);
        EXPECT_EQ(view.handle()->accessibleName(), QStringLiteral("Quorvel row"));
        EXPECT_EQ(view.handle()->accessibleDescription(),
                  QStringLiteral("Rest the pointer here to open the row."));
    }

    // The loop above left the state on the right side.
    state_.setSide(DockPosition::bottom);
    BarView view(services(), row);
    state_.setExpanded({row});
    settle();
    EXPECT_TRUE(view.handle()->isHidden());
    EXPECT_FALSE(view.content()->isHidden());

    // Dragging one of its tiles keeps it open when the pointer has left; another row's drag
    // does not.
    state_.setDragging(BarState::Dragged{row, Uuid::random(), DockSection::apps, 0});
    // No settle() stands between the drag and this line, so the view sees both changes together.
    // The drag names a random profile: the row's id alone keeps the row open.
    state_.setExpanded({});
    settle();
    EXPECT_FALSE(view.content()->isHidden());
    state_.setDragging(BarState::Dragged{Uuid::random(), Uuid::random(), DockSection::apps, 0});
    settle();
    // The expanded set is still empty, so once the drag names another row nothing holds this one
    // open.
    EXPECT_FALSE(view.handle()->isHidden());
}

TEST_F(BarViewTest, aPanelWhoseRowOrBarIsGoneShowsNothing) {
    // No row has this random id, so not even the handle may show, unlike a closed row, which keeps
    // its handle.
    BarView row(services(), Uuid::random());
    EXPECT_TRUE(row.content()->isHidden());
    EXPECT_TRUE(row.handle()->isHidden());
    // Here the bar does exist in the settings, but its mode leaves it nothing to show.
    const Uuid none = addDisplayBar([](DisplayBar& bar) { bar.mode = DisplayBarMode::none; });
    DisplayBarView bar(services(), none);
    EXPECT_TRUE(bar.content()->isHidden());
}

TEST_F(BarViewTest, withoutAProfileARowShowsTheBadgeAndAskForOne) {
    // The library holds no profile yet, so the row has none to fall back on.
    const Uuid row = showRow();
    BarView view(services(), row);
    BarContent* content = view.content();
    EXPECT_EQ(content->emptyText(), QStringLiteral("Save a profile to show it here"));
    EXPECT_TRUE(content->tiles().empty());
    EXPECT_FALSE(content->profileID());
    EXPECT_EQ(content->accessibleName(), QStringLiteral("Quorvel row"));
    BarBadge* badge = content->badge();
    // With no profile there is no name to show, so the badge is left with its symbol.
    EXPECT_EQ(badge->shownSymbol(), QStringLiteral("dock.rectangle"));
    EXPECT_TRUE(badge->shownTitle().isEmpty());
    EXPECT_EQ(badge->accessibleName(), QStringLiteral("Row profile"));
    EXPECT_EQ(badge->toolTip(), QStringLiteral("Choose the profile this row shows. Scrolling on "
                                               "the row steps through your profiles."));
}

TEST_F(BarViewTest, aProfileWithoutTilesAsksForDropsAndAnEmptyMirrorShowsOnlyItsBadge) {
    // The profile exists but has no tiles, which calls for another prompt than having no profile
    // at all.
    addProfile("Work", DockLayout::make({}, {}, 48.0));
    const Uuid row = showRow();
    BarView view(services(), row);
    EXPECT_EQ(view.content()->emptyText(), QStringLiteral("Drop apps here"));
    EXPECT_EQ(view.content()->accessibleName(), QStringLiteral("Quorvel row: Work"));
    EXPECT_EQ(view.content()->badge()->accessibleName(), QStringLiteral("Row profile: Work"));
    EXPECT_EQ(view.content()->badge()->shownTitle(), QStringLiteral("Work"));

    // A mirror has no profile of its own and the test gives it no apps. It shows no prompt, while
    // its badge and accessible name still say what it mirrors.
    const Uuid mirror = addDisplayBar([](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
    DisplayBarView bar(services(), mirror);
    BarContent* content = bar.content();
    EXPECT_TRUE(content->emptyText().isEmpty());
    EXPECT_TRUE(content->tiles().empty());
    EXPECT_EQ(content->accessibleName(), QStringLiteral("Quorvel bar: your Dock’s apps"));
    EXPECT_EQ(content->badge()->accessibleName(), QStringLiteral("Row profile: Dock"));
    EXPECT_EQ(content->badge()->toolTip(),
              QStringLiteral("This bar shows the apps in your Dock and the apps that are open. "
                             "Click for the bar’s menu."));
}

TEST_F(BarViewTest, tenTilesShareTheLargestEdgeThatFitsTheRoom) {
    addProfile("Ten", layoutWith(10));
    const Uuid row = showRow();
    struct Case {
        DockPosition side;
        double available;
        int edge;
    };
    // Ten tiles of 47 take 470 of the 600 points at the left. At the bottom, where the badge also
    // shows its title, they get 37 each, 370 in all. With 900 points there is room to spare, and
    // the edge stops at the Dock's tile size of 48.
    for (const Case& c : {Case{DockPosition::bottom, 600, 37}, Case{DockPosition::left, 600, 47},
                          Case{DockPosition::bottom, 900, 48}}) {
        state_.setSide(c.side);
        state_.setDockTileSize(48);
        state_.setAvailableLength(c.available);
        BarView view(services(), row);
        const std::vector<BarTile*> tiles = view.content()->tiles();
        ASSERT_EQ(tiles.size(), 10u);
        EXPECT_EQ(view.content()->iconEdge(), c.edge) << toString(c.side) << " " << c.available;
        // The edge must reach each icon, not just the number the content reports.
        for (BarTile* tile : tiles) EXPECT_EQ(tile->icon()->iconSize(), c.edge);
    }
}

TEST_F(BarViewTest, roomOrTileSizesThatAreNotNumbersLeaveAFiniteEdge) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double tileSize : {nan, inf, -inf}) {
        for (double available : {nan, inf, -inf, 600.0}) {
            // Calls the calculation directly for all twelve pairs of bad tile size and room, one
            // of the rooms being a usable 600.
            const double edge = BarContent::iconEdge(
                BarIconSize::large, {DockPosition::bottom, tileSize, available}, 10);
            // A NaN fails both halves of this check, and an infinite edge would pass the second
            // half alone.
            EXPECT_TRUE(std::isfinite(edge) && edge >= 16) << tileSize << " " << available;
        }
    }
    // A profile whose Dock tile size is not a number still shows its tiles.
    DockLayout layout = layoutWith(3);
    // Replaces the 48 that layoutWith() put in. With the state's size infinite as well, neither
    // source offers a usable number.
    layout.values.edit()["tilesize"] = PlistValue::real(nan);
    addProfile("Odd", layout);
    state_.setDockTileSize(inf);
    BarView view(services(), showRow());
    ASSERT_EQ(view.content()->tiles().size(), 3u);
    EXPECT_TRUE(std::isfinite(view.content()->iconEdge()));
}

// The separator stands between the apps and the other tiles, and only when there are others.
TEST_F(BarViewTest, theSeparatorShowsOnlyBeforeOtherTiles) {
    struct Case {
        const char* what;
        DockLayout layout;
        bool separator;
        int separatorPosition;  // in the bar's stack, the badge being 0
    };
    // The badge takes place 0 and each app one more, so the separator stands at 1 + apps: 1
    // without apps, 3 after two. The -1 is not read, since that case leaves the loop body early.
    const std::vector<Case> cases = {
        {"apps only", layoutWith(2), false, -1},
        {"others only", layoutWith(0, {link("News", "https://a.example/")}), true, 1},
        {"both", layoutWith(2, {link("News", "https://a.example/")}), true, 3},
    };
    const Uuid row = showRow();
    for (const Case& c : cases) {
        // Emptied on each pass so that the row shows this case's profile and not one left from the
        // case before.
        model().setLibrary({});
        addProfile(c.what, c.layout);
        BarView view(services(), row);
        BarContent* content = view.content();
        EXPECT_EQ(content->separatorShown(), c.separator) << c.what;
        if (!c.separator) continue;
        // The cast makes the call QWidget::layout(), whatever the content class itself may name
        // that way.
        auto* stack = qobject_cast<QBoxLayout*>(static_cast<QWidget*>(content)->layout());
        ASSERT_NE(stack, nullptr);
        const QWidget* at = stack->itemAt(c.separatorPosition)->widget();
        EXPECT_EQ(at->objectName(), QStringLiteral("BarSeparator")) << c.what;
        // For an edge of 48, 0.8 × 48 = 38.4 is rounded to 38.
        EXPECT_EQ(at->height(), std::lround(0.8 * content->iconEdge())) << c.what;
    }
}

TEST_F(BarViewTest, theBadgeShowsItsTitleOnlyAlongTheBottomAndCutsALongName) {
    // Eighty wide letters are far longer than the 130 points the title may take.
    addProfile(std::string(80, 'W'));
    const Uuid row = showRow();
    BarView view(services(), row);
    const QString shown = view.content()->badge()->shownTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Measured with the badge's own font, so the limit holds whichever font the machine has. The
    // ellipsis counts towards the 130 too.
    EXPECT_LE(view.content()->badge()->fontMetrics().horizontalAdvance(shown), 130);
    state_.setSide(DockPosition::left);
    settle();
    EXPECT_TRUE(view.content()->badge()->shownTitle().isEmpty());
    EXPECT_TRUE(view.content()->vertical());
}

TEST_F(BarViewTest, clickingTheBadgeMakesTheBarsMenu) {
    addProfile("Work");
    const Uuid row = showRow();
    BarView view(services(), row);
    // Calling the factory gives the menu without opening it on screen; the test then owns it.
    const auto factory = view.content()->badge()->menuFactory();
    ASSERT_TRUE(factory);
    std::unique_ptr<QMenu> menu(factory());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Work"))) << titles.join(u'|').toStdString();
}

TEST_F(BarViewTest, theEndTargetThickensTheOutlineWhileADragIsOverTheBar) {
    addProfile("Work");
    BarView view(services(), showRow());
    BarContent* content = view.content();
    EXPECT_FALSE(content->endTargeted());
    // The flag is set on the content itself and holds at once, with no refresh in between.
    content->setEndTargeted(true);
    EXPECT_TRUE(content->endTargeted());
    content->setEndTargeted(false);
    EXPECT_FALSE(content->endTargeted());
}

// A change of the library rebuilds the bar once, from the event loop, and keeps its tile
// widgets.
TEST_F(BarViewTest, aLibraryChangeRebuildsLaterAndReusesTheTiles) {
    const Uuid profile = addProfile("Work", layoutWith(3));
    BarView view(services(), showRow());
    const std::vector<BarTile*> before = view.content()->tiles();
    model().replaceLayout(profile, layoutWith(4));
    // The refresh is only queued here: the model already has four apps while the view still shows
    // its three old tiles.
    EXPECT_TRUE(view.refreshPending());
    EXPECT_EQ(view.content()->tiles().size(), 3u);
    settle();
    const std::vector<BarTile*> after = view.content()->tiles();
    ASSERT_EQ(after.size(), 4u);
    // Compares the widgets' addresses: A, B and C keep their widgets and only D gets a new one.
    // The size check above makes sure the second range is long enough.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));

    // A moved tile keeps its widget and its icon: A goes to the end.
    TileIcon* iconOfA = after[0]->icon();
    // The target 4 is a gap counted before A is taken out, so A, B, C, D becomes B, C, D, A and A
    // ends at index 3.
    model().replaceLayout(profile, layoutWith(4).moving(DockSection::apps, 0, 4));
    settle();
    const std::vector<BarTile*> moved = view.content()->tiles();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[3], after[0]);
    EXPECT_EQ(moved[3]->inputs().tile.label, "A");
    // The kept widget must take on its new index, because a drag is matched to a tile by its
    // index.
    EXPECT_EQ(moved[3]->inputs().tile.index, 3);
    EXPECT_EQ(moved[3]->icon(), iconOfA);
}

TEST_F(BarViewTest, aDisplayBarWithoutPlacementLaysOutForTheDocksSizeAndRoom) {
    const Uuid profile = addProfile("Work", layoutWith(10));
    const Uuid bar = addDisplayBar([&](DisplayBar& edited) {
        edited.mode = DisplayBarMode::profile;
        edited.profileID = profile;
        edited.edge = DockPosition::left;
    });
    // Only the general room is set, with no geometry for this bar. The result is the 47 that a row
    // of ten tiles gets at the left.
    state_.setAvailableLength(600);
    DisplayBarView view(services(), bar);
    EXPECT_EQ(view.content()->iconEdge(), 47);
    EXPECT_TRUE(view.content()->vertical());
    // Geometry stored under the bar's id wins over both the general room and the left edge in its
    // settings: at the bottom with 900 points the edge is 48 and the bar lies flat.
    state_.setDisplayGeometry({{bar, BarGeometry{DockPosition::bottom, 48, 900}}});
    settle();
    EXPECT_EQ(view.content()->iconEdge(), 48);
    EXPECT_FALSE(view.content()->vertical());
}

}  // namespace
}  // namespace quorvel::test

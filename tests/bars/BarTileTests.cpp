/*
 * Tests single bar tiles as widgets with no bar around them: their size on each screen edge, the
 * running dot, spacers, missing apps, the context menu, clicks and drag feedback. inputs() wraps a
 * raw tile description with the section, profile, row and side it would have in a bar, and a tile
 * built from that shares state_ and the launcher through services(). The tests then change state_
 * and read the tile straight away, so a tile has to follow the state without a turn of the event
 * loop.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QUrl>

#include "app/views/TileIcon.h"
#include "tests/bars/BarViewTestSupport.h"

namespace quorvel::test {
namespace {

class BarTileTest : public BarViewFixture {
protected:
    // Each call makes a new random profile unless one is given, so tiles that must count as
    // neighbours need the same profile passed in. std::nullopt makes a tile that belongs to no
    // profile, as in a mirror.
    BarTile::Inputs inputs(const PlistValue& tile, DockSection section = DockSection::apps,
                           std::optional<Uuid> profile = Uuid::random(),
                           DockPosition side = DockPosition::bottom) {
        return {DockTile(tile, 0), section, profile, row_, 48, side};
    }
    // Separators become "-", so comparing one list checks the grouping and order of the items as
    // well as their texts.
    static QStringList titles(QMenu* menu) {
        QStringList result;
        for (QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }
    Uuid row_ = Uuid::random();
};

TEST_F(BarTileTest, theRunningDotSitsOnTheScreenEdgeSideOfTheIconAndAlwaysTakesItsRoom) {
    struct Case {
        DockPosition side;
        QSize size;
        QPointF dot;  // the dot's centre
        QPoint icon;
    };
    // The tile is the 48-point icon plus a 6-point strip for the dot on the screen edge's side. At
    // the bottom the strip lies below: 48 + 6 = 54 high, the dot's centre 2 from the outer edge at
    // y = 52. At the left the strip comes first, so the icon moves to x = 6 and the dot sits at x
    // = 2.
    const std::vector<Case> cases = {
        {DockPosition::bottom, {48, 54}, {24, 52}, {0, 0}},
        {DockPosition::left, {54, 48}, {2, 24}, {6, 0}},
        {DockPosition::right, {54, 48}, {52, 24}, {0, 0}},
    };
    for (const Case& c : cases) {
        BarTile tile(services(),
                     inputs(appTile("Mail"), DockSection::apps, Uuid::random(), c.side));
        EXPECT_FALSE(tile.running());
        EXPECT_EQ(tile.sizeHint(), c.size) << toString(c.side);
        EXPECT_EQ(tile.dotRect().center(), c.dot) << toString(c.side);
        EXPECT_EQ(tile.icon()->pos(), c.icon) << toString(c.side);
        EXPECT_EQ(tile.accessibleName(), QStringLiteral("Mail"));
        // The size must stay the same when the app starts, or its neighbours would shift. The
        // accessible name carries the running state in words, while the tooltip keeps the plain
        // label.
        state_.setRunning({"com.example.Mail"});
        EXPECT_TRUE(tile.running());
        EXPECT_EQ(tile.sizeHint(), c.size);
        EXPECT_EQ(tile.accessibleName(), QStringLiteral("Mail, running"));
        EXPECT_EQ(tile.toolTip(), QStringLiteral("Mail"));
        // state_ outlives the tile of this pass, and the next case starts by expecting an app that
        // is not running.
        state_.setRunning({});
    }
}

TEST_F(BarTileTest, aSpacerIsAnEmptyHalfTileWithoutTooltipOrMenu) {
    for (DockPosition side : {DockPosition::bottom, DockPosition::left}) {
        BarTile tile(services(),
                     inputs(DockTile::spacer(false), DockSection::apps, Uuid::random(), side));
        // Only the length along the bar is halved, 48 / 2 = 24. Across the bar it stays 48,
        // without the 6 points an app tile adds for its dot.
        EXPECT_EQ(tile.sizeHint(), side == DockPosition::bottom ? QSize(24, 48) : QSize(48, 24));
        EXPECT_EQ(tile.icon(), nullptr);
        EXPECT_TRUE(tile.toolTip().isEmpty());
        EXPECT_EQ(tile.makeContextMenu(), nullptr);
        tile.setTargeted(true);
        EXPECT_TRUE(tile.indicatorRect().isEmpty());
    }
}

TEST_F(BarTileTest, aMissingTileIsDrawnAsMissing) {
    // This has to be the path that appTile("Gone") gives its tile, and it is set before the tile
    // is built.
    locator_->missing.insert("/Applications/Gone.app");
    BarTile tile(services(), inputs(appTile("Gone")));
    EXPECT_TRUE(tile.missing());
    EXPECT_EQ(tile.icon()->content(), TileIcon::Content::missing);
}

TEST_F(BarTileTest, theContextMenuOffersWhatTheTileCanDo) {
    // Only Mail runs, so the first two cases differ in their first item alone: "Show" against
    // "Open".
    state_.setRunning({"com.example.Mail"});
    struct Case {
        const char* what;
        BarTile::Inputs inputs;
        QStringList items;
    };
    // A web link has no file to show in the Finder. Without a profile there is nothing to remove
    // the tile from, so the mirror case loses the separator along with the last item.
    const std::vector<Case> cases = {
        {"a running app in a profile",
         inputs(appTile("Mail")),
         {"Show", "Show in Finder", "-", "Remove from Row"}},
        {"an app that is not running",
         inputs(appTile("Notes")),
         {"Open", "Show in Finder", "-", "Remove from Row"}},
        {"a web link in a profile",
         inputs(link("News", "https://a.example/"), DockSection::others),
         {"Open", "-", "Remove from Row"}},
        {"a mirror tile",
         inputs(appTile("Notes"), DockSection::apps, std::nullopt),
         {"Open", "Show in Finder"}},
    };
    for (const Case& c : cases) {
        BarTile tile(services(), c.inputs);
        // The caller owns the menu. A spacer gives null here, hence the check before titles()
        // reads the actions.
        std::unique_ptr<QMenu> menu(tile.makeContextMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(titles(menu.get()), c.items) << c.what;
    }
}

TEST_F(BarTileTest, aClickOpensAnAppThroughTheLauncherAndAnyOtherTileByItsUrl) {
    // The variable hides the fixture's link() from its own initialiser on, so the call has to name
    // the class.
    BarTile link(services(), inputs(BarViewFixture::link("News", "https://a.example/news"),
                                    DockSection::others));
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(workspace_.openedUrls(), std::vector<QUrl>{QUrl("https://a.example/news")});

    // A folder tile without a URL does nothing.
    const PlistValue bare = PlistValue::dictionary(
        {{"tile-type", PlistValue::string("directory-tile")},
         {"tile-data", PlistValue::dictionary({{"file-label", PlistValue::string("Stuff")}})}});
    BarTile folderTile(services(), inputs(bare, DockSection::others));
    // Makes sure the tile really has no URL; otherwise the unchanged count below would prove
    // nothing.
    ASSERT_FALSE(folderTile.inputs().tile.url);
    folderTile.click();
    // The workspace keeps its list through the whole test, so 1 is still the News link from the
    // first click.
    EXPECT_EQ(workspace_.openedUrls().size(), 1u);

    // An app that is not installed is looked for, not opened as a URL.
    BarTile app(services(), inputs(appTile("Nowhere")));
    app.click();
    EXPECT_EQ(workspace_.openedUrls().size(), 1u);
}

TEST_F(BarTileTest, theDraggedTileFadesAndOnlyATargetedNeighbourShowsTheIndicator) {
    const Uuid profile = Uuid::random();
    BarTile dragged(services(), inputs(appTile("Mail"), DockSection::apps, profile));
    BarTile neighbour(services(), {DockTile(appTile("Notes"), 1), DockSection::apps, profile, row_,
                                   48, DockPosition::bottom});
    // A drag is matched by row, profile, section and index together. The neighbour shares the
    // first three and differs only in its index, 1 against 0.
    state_.setDragging(BarState::Dragged{row_, profile, DockSection::apps, 0});
    EXPECT_TRUE(dragged.dragged());
    EXPECT_NE(dragged.graphicsEffect(), nullptr);
    EXPECT_FALSE(neighbour.dragged());
    // Both tiles are targeted, so being dragged is the one reason for the first to show no
    // indicator.
    dragged.setTargeted(true);
    neighbour.setTargeted(true);
    EXPECT_TRUE(dragged.indicatorRect().isEmpty());
    // 3 wide, the icon's edge tall, centred in the 6-point gap before the tile.
    EXPECT_EQ(neighbour.indicatorRect(), QRectF(-4.5, 3, 3, 48));

    // The same index in the other section, or another row's drag, is not this tile.
    state_.setDragging(BarState::Dragged{row_, profile, DockSection::others, 0});
    EXPECT_FALSE(dragged.dragged());
    EXPECT_EQ(dragged.graphicsEffect(), nullptr);
    state_.setDragging(BarState::Dragged{Uuid::random(), profile, DockSection::apps, 0});
    EXPECT_FALSE(dragged.dragged());

    BarTile side(services(),
                 inputs(appTile("Mail"), DockSection::apps, profile, DockPosition::left));
    side.setTargeted(true);
    // The same sum with the axes swapped: the gap lies above the tile, so y is -4.5, and x = 3
    // centres 48 in the width of 54.
    EXPECT_EQ(side.indicatorRect(), QRectF(3, -4.5, 48, 3));
}

}  // namespace
}  // namespace quorvel::test

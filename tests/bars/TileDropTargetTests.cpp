/*
 * Drives drop targets and draggable tiles on a real widget strip with synthetic drag and mouse
 * events. build() makes the strip for a profile or for none, and the tests then send either a drag
 * through the window or mouse events straight to one tile. Both ways meet in the shared bar state,
 * which says which tile is being dragged and has to be cleared by the end of each drag. Results
 * are read from the model's profile, the recorded highlights and the drop's outcome.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "app/bars/BarState.h"
#include "app/bars/TileDragData.h"
#include "app/bars/TileDragging.h"
#include "app/bars/TileDropTarget.h"
#include "core/dock/DockTile.h"
#include "tests/bars/DragEvents.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

using Labels = std::vector<std::string>;

// A bare strip standing in for a bar: its own end target around six app tiles (A to F) and two
// other tiles, each a drop target and draggable, laid out 46 points apart. Drag events go to
// the window, which hands them to the innermost widget that accepts drops, as a real drag does.
class TileDropTargetTest : public ModelFixture {
protected:
    // `index` counts within the section, not along the strip: the strip's tile 6 is index 0 of the
    // others. The widget belongs to the bar, so the pointer is good only while that widget lives.
    struct Tile {
        QWidget* widget;
        DockSection section;
        std::int64_t index;
    };

    // The six apps and two others must agree with the split in build(), with kApps and with
    // kOthers.
    void SetUp() override {
        ModelFixture::SetUp();
        std::vector<PlistValue> apps;
        for (const char* label : {"A", "B", "C", "D", "E", "F"}) apps.push_back(appTile(label));
        profile_ = addProfile(
            "Work", DockLayout::make(apps,
                                     {DockTile::folder("Docs", "/home/u/Docs", 0, 1, 1),
                                      DockTile::folder("Music", "/home/u/Music", 0, 1, 1)},
                                     48.0));
    }

    // Builds the strip for a bar showing `profile` (none: a mirroring bar).
    void build(std::optional<Uuid> profile) {
        // The callbacks below read this member when they are called, so it is what decides whether
        // the strip counts as mirroring.
        barProfile_ = profile;
        bar_ = std::make_unique<QWidget>();
        bar_->resize(10 + 8 * 46 + 10, 60);
        new TileDropTarget(
            bar_.get(),
            [this] {
                // Neither index nor section: a drop here means the end of the bar.
                return TileDrop::Target{{}, {}, barProfile_};
            },
            model(), state_, [this](bool on) { endHighlights_.push_back(on); });
        for (int i = 0; i < 8; ++i) {
            const Tile tile{new QWidget(bar_.get()),
                            i < 6 ? DockSection::apps : DockSection::others, i < 6 ? i : i - 6};
            // Tiles are 40 wide and start 46 apart, which leaves gaps of 6 that belong to the bar
            // itself. Tile 5 covers 240 to 279 and tile 6 starts at 286.
            tile.widget->setGeometry(10 + i * 46, 10, 40, 40);
            new TileDropTarget(
                tile.widget,
                [this, tile] {
                    return TileDrop::Target{tile.index, tile.section, barProfile_};
                },
                model(), state_, [this](bool on) { tileHighlights_.push_back(on); });
            new TileDragging(
                tile.widget,
                [this, tile]() -> std::optional<BarState::Dragged> {
                    // No profile means nothing to drag, so pressing and moving such a tile must
                    // not start a drag.
                    if (!barProfile_) return std::nullopt;
                    return BarState::Dragged{rowID_, *barProfile_, tile.section,
                                             static_cast<int>(tile.index)};
                },
                state_, [this](QDrag& drag) { return exec_ ? exec_(drag) : Qt::IgnoreAction; });
            tiles_.push_back(tile);
        }
        // Showing the bar gives it the window handle that the drag events are sent to.
        bar_->show();
    }

    // The middle of tile `i` of the strip (apps 0 to 5, then the others), or of the gap after it.
    static QPoint onTile(int i) { return {10 + i * 46 + 20, 30}; }
    // 43 is the middle of the gap between 40 and 46, so afterTile(5) is x = 283, on the bar and on
    // no tile.
    static QPoint afterTile(int i) { return {10 + i * 46 + 43, 30}; }

    std::pair<bool, Qt::DropAction> dragAlong(const std::vector<QPoint>& path, QMimeData& data,
                                              Qt::DropActions actions) {
        // The qualifier is needed because this method hides the free function of the same name.
        const DropResult result = test::dragAlong(*bar_, path, data, actions);
        return {result.taken, result.action};
    }
    // A drag of tile `from` of the strip, carried as a tile drag is.
    std::pair<bool, Qt::DropAction> dragTile(int from, const std::vector<QPoint>& path) {
        const Tile& tile = tiles_.at(from);
        // The state has to name the tile before the first event arrives, because the targets take
        // the dragged tile from there. It needs a strip built with a profile.
        state_.setDragging(
            BarState::Dragged{rowID_, *barProfile_, tile.section, static_cast<int>(tile.index)});
        // No QDrag takes this data over, so it is owned here and must outlive the events that
        // point to it.
        std::unique_ptr<QMimeData> data(TileDragData::tileItemProvider());
        return dragAlong(path, *data, Qt::MoveAction);
    }
    void mouse(QEvent::Type type, int tile, QPoint at, Qt::MouseButtons buttons) {
        QWidget* widget = tiles_.at(tile).widget;
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        // Sent straight to the tile with `at` in the tile's own coordinates, so no hit testing
        // takes place.
        QCoreApplication::sendEvent(widget, &event);
    }

    Labels labels(DockSection section) const {
        Labels result;
        for (const DockTile& tile : model_->library().profile(profile_)->layout.tiles(section)) {
            result.push_back(tile.label);
        }
        return result;
    }
    static bool any(const std::vector<bool>& highlights) {
        return std::find(highlights.begin(), highlights.end(), true) != highlights.end();
    }

    // Declared before bar_ and so destroyed after it, because the targets and drag handlers on the
    // strip are given this state.
    BarState state_;
    Uuid profile_;
    Uuid rowID_ = Uuid::random();
    std::optional<Uuid> barProfile_;
    std::unique_ptr<QWidget> bar_;
    std::vector<Tile> tiles_;
    // Each highlight call in order, kept apart for the bar's end and the tiles; false entries are
    // recorded too, so an untouched outline is tested with any() and not by emptiness.
    std::vector<bool> endHighlights_;
    std::vector<bool> tileHighlights_;
    std::function<Qt::DropAction(QDrag&)> exec_;
};

const Labels kApps = {"A", "B", "C", "D", "E", "F"};
const Labels kOthers = {"Docs", "Music"};

// The gap would accept B as a move to the end, so an event the folder refuses must not go on to
// the bar behind it. endHighlights_ isn't checked, since the drag passes over the bar's end first.
TEST_F(TileDropTargetTest, aTileRefusedByATileOfTheOtherSectionDoesNotFallThroughToTheBarsEnd) {
    build(profile_);
    // B over the gap, then onto the folder: the folder holds the drag and refuses it.
    const auto [taken, action] = dragTile(1, {afterTile(5), onTile(6)});
    EXPECT_FALSE(taken);
    EXPECT_EQ(labels(DockSection::apps), kApps);
    EXPECT_EQ(labels(DockSection::others), kOthers);
    EXPECT_FALSE(any(tileHighlights_));
    EXPECT_FALSE(state_.dragging());
    EXPECT_FALSE(model().hasPendingSave());
}

// The dragged tile takes the index of the tile it lands on. B from 1 onto E at 4: taking B out
// leaves A C D E F, and putting it back at 4 gives A C D E B F.
TEST_F(TileDropTargetTest, aTileMovesWhereItIsDroppedOnItsOwnBar) {
    struct Case {
        const char* what;
        int from;
        QPoint at;
        Labels apps;
    };
    const Case cases[] = {
        {"onto E", 1, onTile(4), {"A", "C", "D", "E", "B", "F"}},
        {"onto B", 4, onTile(1), {"A", "E", "B", "C", "D", "F"}},
        {"onto the gap after the apps: the bar's end",
         0,
         afterTile(5),
         {"B", "C", "D", "E", "F", "A"}},
        {"onto the bar's padding", 2, QPoint(3, 3), {"A", "B", "D", "E", "F", "C"}},
    };
    build(profile_);
    for (const Case& c : cases) {
        const auto [taken, action] = dragTile(c.from, {onTile(c.from), c.at});
        EXPECT_TRUE(taken) << c.what;
        EXPECT_EQ(action, Qt::MoveAction) << c.what;
        EXPECT_EQ(labels(DockSection::apps), c.apps) << c.what;
        EXPECT_FALSE(state_.dragging()) << c.what;
        // Nothing stays highlighted once the drop is done.
        EXPECT_FALSE(tileHighlights_.back()) << c.what;
        // A drag from tile to tile never touches the bar's end, so this list can still be empty,
        // and back() must not be called on it then.
        EXPECT_FALSE(!endHighlights_.empty() && endHighlights_.back()) << c.what;
        // The strip's indexes are fixed and each case counts from A to F, so the order has to be
        // put back before the next one.
        model().editLibrary([&](ProfileLibrary& library) {
            library.profiles.front().layout = layoutOf({"A", "B", "C", "D", "E", "F"});
        });
    }
}

// The web address is passed over and the file lands before Music, the tile it was dropped on. Of
// the three actions offered, copy is the one chosen.
TEST_F(TileDropTargetTest, filesFromOutsideAreCopiedIntoTheirSection) {
    build(profile_);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/paper.pdf")),
                  QUrl(QStringLiteral("https://example.com/"))});
    const auto [taken, action] =
        dragAlong({onTile(0), onTile(7)}, data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_TRUE(taken);
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_EQ(labels(DockSection::others), (Labels{"Docs", "paper.pdf", "Music"}));
    // On and off for A, then on and off for Music. The move that repeats the entry point adds no
    // entry.
    EXPECT_EQ(tileHighlights_, (std::vector<bool>{true, false, true, false}));
}

// The three points are a tile, the gap after the last tile and the padding, so both kinds of
// target are tried.
TEST_F(TileDropTargetTest, aMirroringBarRefusesEveryDropAndItsOutlineNeverChanges) {
    build(std::nullopt);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/paper.pdf"))});
    for (const QPoint& at : {onTile(2), afterTile(7), QPoint(3, 3)}) {
        EXPECT_FALSE(dragAlong({at}, files, Qt::CopyAction).first);
    }
    // A tile of a mirroring bar cannot be dragged at all.
    bool ran = false;
    exec_ = [&](QDrag&) {
        ran = true;
        return Qt::IgnoreAction;
    };
    mouse(QEvent::MouseButtonPress, 1, {20, 20}, Qt::LeftButton);
    // Moving 20 pixels is enough to start a drag on a bar with a profile, as the next test shows,
    // so here the missing profile is what prevents it.
    mouse(QEvent::MouseMove, 1, {40, 20}, Qt::LeftButton);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(state_.dragging());
    EXPECT_FALSE(any(endHighlights_));
    EXPECT_FALSE(any(tileHighlights_));
    EXPECT_FALSE(model().hasPendingSave());
}

// The state is sampled inside exec_, because it must be set while the drag runs and empty again
// once it returns.
TEST_F(TileDropTargetTest, pressingAndMovingATileDragsItAndTheDragEndsWhenItIsDropped) {
    build(profile_);
    std::optional<BarState::Dragged> during;
    bool sessionOpen = false;
    exec_ = [&](QDrag& drag) {
        during = state_.dragging();
        sessionOpen = state_.dragSessionOpen();
        EXPECT_TRUE(TileDragData::isOwnTileDrag(*drag.mimeData()));
        // Dropped outside every bar: nothing takes it.
        return Qt::IgnoreAction;
    };
    // A click is no drag.
    mouse(QEvent::MouseButtonPress, 2, {20, 20}, Qt::LeftButton);
    // One pixel is too short for a drag. The longer move after the release has no button down, so
    // it starts none either; `during` stays empty because exec_ was not called.
    mouse(QEvent::MouseMove, 2, {21, 20}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 2, {21, 20}, Qt::NoButton);
    mouse(QEvent::MouseMove, 2, {40, 20}, Qt::NoButton);
    EXPECT_FALSE(during);

    mouse(QEvent::MouseButtonPress, 2, {20, 20}, Qt::LeftButton);
    mouse(QEvent::MouseMove, 2, {40, 20}, Qt::LeftButton);
    EXPECT_EQ(during, (BarState::Dragged{rowID_, profile_, DockSection::apps, 2}));
    EXPECT_TRUE(sessionOpen);
    EXPECT_FALSE(state_.dragging());
    EXPECT_FALSE(state_.dragSessionOpen());
    EXPECT_EQ(labels(DockSection::apps), kApps);

    // Dropped on E while the drag runs.
    exec_ = [&](QDrag& drag) {
        // The drop is delivered while the mouse move that started the drag is still being handled,
        // and its action is returned as the drag's result. C goes from index 2 to 4.
        return dragAlong({onTile(2), onTile(4)}, *drag.mimeData(), Qt::MoveAction).second;
    };
    mouse(QEvent::MouseButtonPress, 2, {20, 20}, Qt::LeftButton);
    mouse(QEvent::MouseMove, 2, {40, 20}, Qt::LeftButton);
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "D", "E", "C", "F"}));
    EXPECT_FALSE(state_.dragging());
}

// The drag runs its own event loop, in which the row may be rebuilt without the dragged tile:
// the tile goes, and the drag still ends cleanly.
TEST_F(TileDropTargetTest, aTileDeletedWhileItsDragRunsEndsTheDragWithoutTouchingIt) {
    build(profile_);
    // Clears itself when the widget dies. The entry in tiles_ doesn't, so tile 3 must not be used
    // after the drag.
    QPointer<QWidget> dragged = tiles_.at(3).widget;
    exec_ = [&](QDrag&) {
        dragged->deleteLater();
        // Naming the event type delivers the deferred deletion right here, so the widget is gone
        // before exec_ returns, in the middle of a mouse event sent to that very widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Qt::IgnoreAction;
    };
    mouse(QEvent::MouseButtonPress, 3, {20, 20}, Qt::LeftButton);
    mouse(QEvent::MouseMove, 3, {40, 20}, Qt::LeftButton);
    EXPECT_TRUE(dragged.isNull());
    EXPECT_FALSE(state_.dragging());
}

}  // namespace
}  // namespace quorvel::test

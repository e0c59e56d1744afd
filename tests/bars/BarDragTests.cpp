#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <set>

#include "app/bars/BarBadge.h"
#include "app/bars/TileDragData.h"
#include "tests/bars/BarViewTestSupport.h"
#include "tests/bars/DragEvents.h"

namespace quorvel::test {
namespace {

using Labels = std::vector<std::string>;

// Drags over a real row showing a profile with the apps A to F and one folder, and over a
// mirroring display bar, delivered through their windows as the platform delivers them.
class BarDragTest : public BarViewFixture {
protected:
    void showWorkRow() {
        profile_ = addProfile("Work", layoutWith(6, {folder("Docs", "/home/u/Docs")}));
        row_ = showRow();
        auto view = std::make_unique<BarView>(services(), row_);
        view->show();
        view_ = std::move(view);
        settle();
    }
    BarContent& content() { return *static_cast<BarView&>(*view_).content(); }
    BarTile& tile(std::size_t i) { return *content().tiles().at(i); }
    // The middle of tile `i` (apps, then others), of the badge, in the window.
    QPoint onTile(std::size_t i) { return tile(i).mapTo(view_.get(), tile(i).rect().center()); }
    QPoint onBadge() {
        BarBadge& badge = *content().badge();
        return badge.mapTo(view_.get(), badge.rect().center());
    }

    // Drags tile `from` of the apps along `path` as a tile drag from this row; records whether
    // the bar's outline and which tiles' indicators were ever on.
    DropResult dragApp(int from, const std::vector<QPoint>& path) {
        state_.setDragging(BarState::Dragged{row_, profile_, DockSection::apps, from});
        std::unique_ptr<QMimeData> data(TileDragData::tileItemProvider());
        return drag(path, *data, Qt::MoveAction);
    }
    DropResult drag(const std::vector<QPoint>& path, QMimeData& data, Qt::DropActions actions) {
        outlined_ = false;
        indicated_.clear();
        const DropResult result = dragAlong(*view_, path, data, actions, [this] {
            outlined_ = outlined_ || content().endTargeted();
            for (std::size_t i = 0; i < content().tiles().size(); ++i) {
                if (tile(i).targeted()) indicated_.insert(i);
            }
        });
        settle();
        return result;
    }
    Labels labels(DockSection section) const {
        Labels result;
        for (const DockTile& shown : model_->library().profile(profile_)->layout.tiles(section)) {
            result.push_back(shown.label);
        }
        return result;
    }
    // Nothing stays highlighted once a drag is over.
    void expectNoHighlight() {
        EXPECT_FALSE(content().endTargeted());
        for (BarTile* shown : content().tiles()) EXPECT_FALSE(shown->targeted());
    }

    Uuid profile_;
    Uuid row_;
    std::unique_ptr<QWidget> view_;
    bool outlined_ = false;
    std::set<std::size_t> indicated_;
};

TEST_F(BarDragTest, aTileLandsWhereItIsDroppedAndATileOfTheOtherSectionRefusesIt) {
    showWorkRow();
    // B onto E: E shows where it goes.
    DropResult result = dragApp(1, {onTile(1), onTile(4)});
    EXPECT_TRUE(result.taken);
    EXPECT_EQ(result.action, Qt::MoveAction);
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "C", "D", "E", "B", "F"}));
    EXPECT_EQ(indicated_, (std::set<std::size_t>{1, 4}));
    EXPECT_FALSE(outlined_);
    expectNoHighlight();
    EXPECT_FALSE(state_.dragging());

    // A onto the folder: held by the folder and refused there, never handed to the bar's end.
    result = dragApp(0, {onTile(0), onTile(6)});
    EXPECT_FALSE(result.taken);
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "C", "D", "E", "B", "F"}));
    EXPECT_EQ(labels(DockSection::others), Labels{"Docs"});
    EXPECT_FALSE(outlined_);
    EXPECT_EQ(indicated_, std::set<std::size_t>{0});

    // C onto the badge: the bar's end takes it, outlined meanwhile.
    result = dragApp(1, {onTile(1), onBadge()});
    EXPECT_TRUE(result.taken);
    EXPECT_TRUE(outlined_);
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "D", "E", "B", "F", "C"}));
    expectNoHighlight();
}

TEST_F(BarDragTest, aFolderDroppedOnAnAppTileJoinsTheOtherTilesAtTheEnd) {
    showWorkRow();
    const std::string projects = temp_->path().toStdString() + "/Projects";
    std::filesystem::create_directories(projects);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(projects))});
    const DropResult result =
        drag({onBadge(), onTile(2)}, data, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_TRUE(result.taken);
    EXPECT_EQ(result.action, Qt::CopyAction);
    EXPECT_EQ(labels(DockSection::others), (Labels{"Docs", "Projects"}));
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(outlined_);  // over the badge, on the way
    expectNoHighlight();
}

TEST_F(BarDragTest, aMirroringBarRefusesEveryDropAndItsOutlineNeverChanges) {
    state_.setDockLayout(layoutWith(3));
    const Uuid bar = addDisplayBar([](DisplayBar& shown) { shown.mode = DisplayBarMode::mirror; });
    auto view = std::make_unique<DisplayBarView>(services(), bar);
    view->show();
    view_ = std::move(view);
    settle();
    BarContent& mirror = *static_cast<DisplayBarView&>(*view_).content();
    ASSERT_EQ(mirror.tiles().size(), 3u);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/u/paper.pdf"))});
    BarTile& first = *mirror.tiles().front();
    const QPoint onFirst = first.mapTo(view_.get(), first.rect().center());
    for (const QPoint& at : {onFirst, mirror.mapTo(view_.get(), QPoint(5, 5))}) {
        bool changed = false;
        const DropResult result = dragAlong(*view_, {at}, data, Qt::CopyAction, [&] {
            changed = changed || mirror.endTargeted() || first.targeted();
        });
        EXPECT_FALSE(result.taken);
        EXPECT_FALSE(changed);
    }
}

}  // namespace
}  // namespace quorvel::test

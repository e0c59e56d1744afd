#include <gtest/gtest.h>

#include <QMenu>
#include <chrono>

#include "app/model/UndoManager.h"
#include "core/profiles/LibraryFile.h"
#include "tests/bars/BarViewTestSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class BarRemovalTest : public BarViewFixture {
protected:
    // The labels of the apps of the stored profile `id`; none when it is not stored.
    std::optional<std::vector<std::string>> stored(const Uuid& id) {
        const ProfileLibrary library = LibraryFile(libraryPath()).load();
        const Profile* profile = library.profile(id);
        if (!profile) return std::nullopt;
        std::vector<std::string> labels;
        for (const DockTile& tile : profile->layout.apps()) labels.push_back(tile.label);
        return labels;
    }
    // Chooses "Remove from Row" in the tile's context menu, as a user does.
    static void removeThroughMenu(BarTile* tile) {
        QMenu* menu = tile->makeContextMenu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.back()->text(), QStringLiteral("Remove from Row"));
        actions.back()->trigger();
        menu->close();
    }
};

TEST_F(BarRemovalTest, removingATileStoresTheProfileWithoutItAndCanBeUndone) {
    UndoManager undo;
    model().setUndoManager(&undo);
    const Uuid profile = addProfileTo(model(), "Work", layoutWith(3));
    model().saveNow();
    using Labels = std::vector<std::string>;
    ASSERT_EQ(stored(profile), (Labels{"A", "B", "C"}));
    BarView view(services(), showRow());
    removeThroughMenu(view.content()->tiles()[1]);
    settle();

    ASSERT_EQ(view.content()->tiles().size(), 2u);
    EXPECT_EQ(view.content()->tiles()[1]->inputs().tile.label, "C");
    clock_->advance(600ms);
    EXPECT_FALSE(model().hasPendingSave());
    EXPECT_EQ(stored(profile), (Labels{"A", "C"}));

    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    settle();
    EXPECT_EQ(model().library().profile(profile)->layout, layoutWith(3));
    ASSERT_EQ(view.content()->tiles().size(), 3u);
    clock_->advance(600ms);
    EXPECT_EQ(stored(profile), (Labels{"A", "B", "C"}));
}

// Until the profiles window has offered its undo manager, nothing registers one: the removal is
// stored all the same and simply cannot be undone.
TEST_F(BarRemovalTest, beforeTheProfilesWindowExistsARemovalIsStoredButNotUndoable) {
    ASSERT_EQ(model().undoManager(), nullptr);
    const Uuid profile = addProfileTo(model(), "Work", layoutWith(2));
    BarView view(services(), showRow());
    removeThroughMenu(view.content()->tiles()[0]);
    EXPECT_EQ(model().library().profile(profile)->layout.apps().size(), 1u);
    clock_->advance(600ms);
    EXPECT_EQ(stored(profile), std::vector<std::string>{"B"});
}

TEST_F(BarRemovalTest, aRemovalFromAProfileThatChangedMeanwhileStoresNothingItShouldNot) {
    const Uuid profile = addProfileTo(model(), "Work", layoutWith(2));
    BarView view(services(), showRow());
    BarTile* last = view.content()->tiles()[1];
    QMenu* menu = last->makeContextMenu();

    // Its index is gone from the section: nothing changes, nothing is saved.
    model().replaceLayout(profile, layoutWith(1));
    model().saveNow();
    menu->actions().back()->trigger();
    EXPECT_EQ(model().library().profile(profile)->layout, layoutWith(1));
    EXPECT_FALSE(model().hasPendingSave());
    delete menu;

    // The profile was deleted: nothing happens.
    menu = view.content()->tiles()[0]->makeContextMenu();
    model().deleteProfiles({profile});
    model().saveNow();
    menu->actions().back()->trigger();
    EXPECT_TRUE(model().library().profiles.empty());
    EXPECT_FALSE(model().hasPendingSave());
    delete menu;
    settle();
    EXPECT_FALSE(stored(profile));
}

}  // namespace
}  // namespace quorvel::test

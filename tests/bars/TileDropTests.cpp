/*
 * Calls the drop logic directly, without widgets, and checks what it does to a profile, to the
 * undo history and to the highlight. A drop is handled as a tile drag when the bar state names a
 * dragged tile, and as a file drop otherwise. Tile moves take effect before performDrop returns,
 * while files are added through posted events, so tests of files call settle() before they look at
 * the result. The last tests cover the conversion of clipboard-style data into the information a
 * drop is given.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>
#include <limits>

#include "app/bars/BarState.h"
#include "app/bars/TileDragData.h"
#include "app/bars/TileDrop.h"
#include "app/model/UndoManager.h"
#include "core/dock/DockTile.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

using Labels = std::vector<std::string>;

// A profile whose apps are A to F and whose others are a folder and a file, a second profile,
// the bars' state and the undo manager the model registers on.
class TileDropTest : public ModelFixture {
protected:
    // The profile under test is added first, since reset() restores whichever profile is at the
    // front.
    void SetUp() override {
        ModelFixture::SetUp();
        model().setUndoManager(&undo_);
        profile_ = addProfile("Work", workLayout());
        other_ = addProfile("Play", layoutOf({"Games"}));
    }

    // Static, so the captureless lambda in reset() can call it.
    static DockLayout workLayout() {
        std::vector<PlistValue> apps;
        for (const char* label : {"A", "B", "C", "D", "E", "F"}) apps.push_back(appTile(label));
        return DockLayout::make(apps,
                                {DockTile::folder("Docs", "/home/u/Docs", 0, 1, 1),
                                 DockTile::dropped("/home/u/notes.txt", false, {}).first},
                                48.0);
    }
    // Back to the profile as it was, with nothing pending, for the next case of a table.
    void reset() {
        // File drops still queued by the last case must land before the layout is restored, or
        // they would be added to the next case's tiles.
        settle();
        model().editLibrary(
            [](ProfileLibrary& library) { library.profiles.front().layout = workLayout(); });
        // Clears the save the last case scheduled, so that hasPendingSave() afterwards speaks for
        // the new case alone.
        model().saveNow();
        undo_.removeAllActions();
        state_.setDragging(std::nullopt);
    }

    // No index and no section stand for the bar's end; no profile stands for a mirroring bar.
    TileDrop drop(std::optional<std::int64_t> index, std::optional<DockSection> section,
                  std::optional<Uuid> profile) {
        return TileDrop({index, section, profile}, model(), state_,
                        [this](bool on) { highlights_.push_back(on); });
    }
    TileDrop onApp(std::int64_t index) { return drop(index, DockSection::apps, profile_); }
    TileDrop onOther(std::int64_t index) { return drop(index, DockSection::others, profile_); }
    TileDrop onEnd() { return drop(std::nullopt, std::nullopt, profile_); }

    // The row is a fresh random identifier, so these tests can't depend on which row a tile came
    // from.
    void startDrag(DockSection section, int index, std::optional<Uuid> profile = {}) {
        state_.setDragging(
            BarState::Dragged{Uuid::random(), profile.value_or(profile_), section, index});
    }
    // The profile must still exist, because the lookup's result is used without a check.
    Labels labels(DockSection section, std::optional<Uuid> profile = {}) const {
        Labels result;
        for (const DockTile& tile :
             model_->library().profile(profile.value_or(profile_))->layout.tiles(section)) {
            result.push_back(tile.label);
        }
        return result;
    }
    // An index past the end throws, which fails the test instead of reading beyond the list.
    std::optional<std::string> bundleID(DockSection section, std::size_t index) const {
        return model_->library().profile(profile_)->layout.tiles(section).at(index).bundleID;
    }
    // Whether anything was stored: a save is scheduled and an undo registered.
    bool stored() const { return model_->hasPendingSave() || undo_.canUndo(); }
    // Runs the posted work that adds dropped files. Without it a test would see the profile as it
    // was before the drop.
    static void settle() { QCoreApplication::sendPostedEvents(); }
    // Only builds a path in the temporary folder; nothing is created there.
    std::string path(const char* name) const { return temp_->path().toStdString() + "/" + name; }
    QString bundle(const char* name, const char* identifier) const {
        return makeBundle(temp_->path(),
                          {.name = QString::fromUtf8(name), .identifier = identifier});
    }

    UndoManager undo_;
    BarState state_;
    Uuid profile_;
    Uuid other_;
    // Each highlight call in order, including the ones that switch off what was already off.
    std::vector<bool> highlights_;
};

// An index is the tile's place after the move: A from 0 to 5 ends up last, just as a drop on the
// bar's end would put it.
TEST_F(TileDropTest, aTileDraggedOntoATileOfItsSectionTakesThatTilesPlace) {
    struct Case {
        int from;
        std::optional<std::int64_t> to;  // none: the bar's end
        Labels apps;
    };
    const Case cases[] = {
        {1, 4, {"A", "C", "D", "E", "B", "F"}},
        {4, 1, {"A", "E", "B", "C", "D", "F"}},
        {0, 5, {"B", "C", "D", "E", "F", "A"}},
        {1, std::nullopt, {"A", "C", "D", "E", "F", "B"}},
    };
    for (const Case& c : cases) {
        reset();
        startDrag(DockSection::apps, c.from);
        TileDrop target =
            drop(c.to, c.to ? std::optional(DockSection::apps) : std::nullopt, profile_);
        // The information is empty on purpose: a tile drag is known from the bar state, not from
        // what the drag carries.
        EXPECT_TRUE(target.validateDrop({}));
        EXPECT_EQ(target.dropUpdated(), Qt::MoveAction);
        EXPECT_TRUE(target.performDrop({}));
        EXPECT_EQ(labels(DockSection::apps), c.apps) << c.from;
        EXPECT_EQ(labels(DockSection::others), (Labels{"Docs", "notes.txt"}));
        EXPECT_FALSE(state_.dragging());
        EXPECT_TRUE(model().hasPendingSave());
        // One undo has to bring the old order back, so a move must not be registered as a removal
        // plus an insertion.
        undo_.undo();
        EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "C", "D", "E", "F"}));
    }
}

// A tile dropped on itself, the last tile dropped on the end, and an index 9 that no tile has.
// Each drop is still taken, which ends the drag, but leaves neither a save nor an undo step.
TEST_F(TileDropTest, aMoveThatLeavesTheTilesAsTheyWereStoresNothing) {
    for (auto [from, to] :
         {std::pair<int, std::optional<std::int64_t>>{1, 1}, {5, std::nullopt}, {9, 2}}) {
        startDrag(DockSection::apps, from);
        EXPECT_TRUE(drop(to, to ? std::optional(DockSection::apps) : std::nullopt, profile_)
                        .performDrop({}));
        EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "C", "D", "E", "F"}));
        EXPECT_FALSE(stored()) << from;
        EXPECT_FALSE(state_.dragging());
    }
}

TEST_F(TileDropTest, aTileIsRefusedByTheOtherSectionAndByAnotherProfileAndNeverMoves) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> index;
        std::optional<DockSection> section;
        Uuid profile;
    };
    const Case cases[] = {
        {"a folder tile", 0, DockSection::others, profile_},
        {"the end of a bar showing another profile", std::nullopt, std::nullopt, other_},
        {"a tile of another profile", 0, DockSection::apps, other_},
    };
    for (const Case& c : cases) {
        startDrag(DockSection::apps, 1);
        // Emptied for each case, because exactly two entries are expected: one from entering and
        // one from the drop.
        highlights_.clear();
        TileDrop target = drop(c.index, c.section, c.profile);
        // A file list in the drag changes nothing: during a tile drag it is that drag.
        EXPECT_FALSE(target.validateDrop({{path("x.txt")}})) << c.what;
        target.dropEntered({});
        EXPECT_FALSE(target.performDrop({{path("x.txt")}})) << c.what;
        // Gives any wrongly queued file the chance to be added, so the label checks below can
        // catch it.
        settle();
        EXPECT_EQ(highlights_, (std::vector<bool>{false, false})) << c.what;
        EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "C", "D", "E", "F"})) << c.what;
        EXPECT_EQ(labels(DockSection::others), (Labels{"Docs", "notes.txt"})) << c.what;
        EXPECT_FALSE(stored()) << c.what;
        // The drag is over even though nothing took it.
        EXPECT_FALSE(state_.dragging()) << c.what;
    }
}

TEST_F(TileDropTest, aBarWithoutProfileRefusesEveryDropAndNeverHighlights) {
    const std::string folder = path("Folder");
    // The folder really exists, so the refusal can't be put down to a missing path.
    std::filesystem::create_directories(folder);
    for (std::optional<std::int64_t> index : {std::optional<std::int64_t>(0), {}}) {
        TileDrop target =
            drop(index, index ? std::optional(DockSection::apps) : std::nullopt, std::nullopt);
        // The same target is asked twice, first during a tile drag and then with files alone,
        // because the two take different ways through the drop code.
        for (bool tileDrag : {true, false}) {
            if (tileDrag) startDrag(DockSection::apps, 1);
            EXPECT_FALSE(target.validateDrop({{folder}}));
            target.dropEntered({{folder}});
            target.dropExited();
            EXPECT_FALSE(target.performDrop({{folder}}));
            // Leaves no dragged tile behind, or the round with files would count as a tile drag.
            state_.setDragging(std::nullopt);
        }
    }
    settle();
    // Switching off is allowed any number of times; only an entry that is on would be wrong.
    for (bool on : highlights_) EXPECT_FALSE(on);
    EXPECT_FALSE(stored());
}

// Five entries for five calls: an empty drop stays off, a file switches on, leaving switches off,
// entering again switches on and the drop switches off. dropUpdated adds none.
TEST_F(TileDropTest, theHighlightFollowsWhetherTheDropWouldBeTaken) {
    TileDrop target = onApp(2);
    target.dropEntered({});  // nothing to take
    target.dropEntered({{path("a.txt")}});
    target.dropExited();
    target.dropEntered({{path("a.txt")}});
    EXPECT_EQ(target.dropUpdated(), Qt::CopyAction);
    target.performDrop({{path("a.txt")}});
    EXPECT_EQ(highlights_, (std::vector<bool>{false, true, false, true, false}));
}

// The index of the tile under the drop counts only if the file belongs to that tile's section.
// Notes on the app at 2 goes in at 2, but on the folder at others index 0 it goes to the end of
// the apps, not to index 0.
TEST_F(TileDropTest, droppedFilesGoToTheirSectionBeforeTheTileOfTheirSectionTheyLandOn) {
    const QString notes = bundle("Notes", "com.example.Notes");
    const std::string folder = path("Projects");
    std::filesystem::create_directories(folder);
    struct Case {
        const char* what;
        TileDrop target;
        std::string file;
        Labels apps;
        Labels others;
    };
    const Labels sixApps = {"A", "B", "C", "D", "E", "F"};
    const Labels twoOthers = {"Docs", "notes.txt"};
    const Case cases[] = {
        {"an app on the third app", onApp(2), notes.toStdString(),
         Labels{"A", "B", "Notes", "C", "D", "E", "F"}, twoOthers},
        {"an app on a folder tile", onOther(0), notes.toStdString(),
         Labels{"A", "B", "C", "D", "E", "F", "Notes"}, twoOthers},
        {"an app on the bar's end", onEnd(), notes.toStdString(),
         Labels{"A", "B", "C", "D", "E", "F", "Notes"}, twoOthers},
        {"a folder on an app", onApp(1), folder, sixApps, Labels{"Docs", "notes.txt", "Projects"}},
        {"a file on the first other", onOther(0), path("paper.pdf"), sixApps,
         Labels{"paper.pdf", "Docs", "notes.txt"}},
    };
    for (const Case& c : cases) {
        reset();
        // The table is const, so the drop runs on a copy of the case's target.
        TileDrop target = c.target;
        ASSERT_TRUE(target.validateDrop({{c.file}})) << c.what;
        EXPECT_TRUE(target.performDrop({{c.file}})) << c.what;
        settle();
        EXPECT_EQ(labels(DockSection::apps), c.apps) << c.what;
        EXPECT_EQ(labels(DockSection::others), c.others) << c.what;
        EXPECT_TRUE(model().hasPendingSave()) << c.what;
    }
    // The app tile carries the identifier its Info.plist names.
    reset();
    // Dropped again on a restored profile, since the table's last case left no Notes tile to
    // examine.
    onApp(2).performDrop({{notes.toStdString()}});
    settle();
    EXPECT_EQ(bundleID(DockSection::apps, 2), "com.example.Notes");
}

// Dropping C on A moves the tile from 2 to 0 and the count stays at six.
TEST_F(TileDropTest, anAppAlreadyInTheSectionMovesToTheDropInsteadOfAppearingTwice) {
    // The same identity as the profile's tile C.
    const std::string again = "/Applications/C.app";
    onApp(0).performDrop({{again}});
    settle();
    EXPECT_EQ(labels(DockSection::apps), (Labels{"C", "A", "B", "D", "E", "F"}));
}

// The target is notes.txt at index 1. Putting each file in at that same index would reverse them
// to three, two, one, so the place has to advance with each file added.
TEST_F(TileDropTest, severalFilesKeepTheOrderTheyWereDroppedIn) {
    const Labels dropped = {"one.txt", "two.txt", "three.txt"};
    std::vector<std::string> files;
    for (const std::string& name : dropped) files.push_back(path(name.c_str()));
    onOther(1).performDrop({files});
    settle();
    EXPECT_EQ(labels(DockSection::others),
              (Labels{"Docs", "one.txt", "two.txt", "three.txt", "notes.txt"}));
    // Each is its own change.
    int steps = 0;
    // Undoes until nothing is left and counts the steps: three files, three undo steps.
    while (undo_.canUndo()) {
        undo_.undo();
        ++steps;
    }
    EXPECT_EQ(steps, 3);
}

// One property list breaks off in the middle and the other bundle has none. Both still become app
// tiles, labelled by the folder's name without its extension.
TEST_F(TileDropTest, aBundleWhoseInfoPlistCannotBeReadIsAnAppWithoutIdentifier) {
    const std::string broken = path("Broken.app");
    writeFile(QString::fromStdString(broken + "/Contents/Info.plist"), "<plist><dict><key>");
    const std::string bare = path("Bare.app");  // no Info.plist at all
    std::filesystem::create_directories(bare);
    onEnd().performDrop({{broken, bare}});
    settle();
    EXPECT_EQ(labels(DockSection::apps), (Labels{"A", "B", "C", "D", "E", "F", "Broken", "Bare"}));
    // The six original apps take 0 to 5, so the two new tiles are at 6 and 7.
    EXPECT_EQ(bundleID(DockSection::apps, 6), std::nullopt);
    EXPECT_EQ(bundleID(DockSection::apps, 7), std::nullopt);
}

// The profile is removed between the drop and the queued work that would add the file, so that
// work must cope with finding no profile and must not bring it back.
TEST_F(TileDropTest, aDropWhoseProfileWasDeletedMeanwhileStoresNothing) {
    onApp(0).performDrop({{path("late.txt")}});
    model().editLibrary([&](ProfileLibrary& library) { library.remove({profile_}); });
    settle();
    EXPECT_FALSE(stored());
    // Only the second profile from SetUp() is left.
    EXPECT_EQ(model().library().profiles.size(), 1u);

    // A tile drag whose profile went away is taken (it ends the drag) and changes nothing.
    startDrag(DockSection::apps, 0);
    EXPECT_TRUE(onApp(3).performDrop({}));
    EXPECT_FALSE(state_.dragging());
    EXPECT_FALSE(stored());
}

TEST(TileDragDataTest, onlyOurOwnTileDragAndLocalFilesAreTaken) {
    shellApplication();
    // The caller owns the data it gets here.
    std::unique_ptr<QMimeData> own(TileDragData::tileItemProvider());
    EXPECT_TRUE(TileDragData::isOwnTileDrag(*own));
    EXPECT_TRUE(TileDragData::carriesBarDrop(*own));
    EXPECT_TRUE(TileDragData::dropInfo(*own).files.empty());

    // Another program that claims the format is not one of our drags.
    QMimeData forged;
    // The format name alone is not enough to pass as a tile drag: the same type set on plain data
    // is turned down.
    forged.setData(TileDragData::tileDragType(), QByteArray());
    EXPECT_FALSE(TileDragData::isOwnTileDrag(forged));
    EXPECT_FALSE(TileDragData::carriesBarDrop(forged));
    QMimeData text;
    text.setText(QStringLiteral("/home/u/file.txt"));
    EXPECT_FALSE(TileDragData::carriesBarDrop(text));

    QMimeData files;
    // Two of the six survive: the plain local file, with %20 decoded to a space, and the one
    // naming localhost. A web page, another host, a relative address and a mail address are
    // dropped, yet one usable file is enough for the whole drag to count.
    files.setUrls({QUrl(QStringLiteral("https://example.com/page")),
                   QUrl(QStringLiteral("file:///home/u/My%20File.txt")),
                   QUrl(QStringLiteral("file://otherhost/share/x.txt")),
                   QUrl(QStringLiteral("file://localhost/home/u/y.txt")),
                   QUrl(QStringLiteral("relative/z.txt")), QUrl(QStringLiteral("mailto:a@b.c"))});
    EXPECT_TRUE(TileDragData::carriesBarDrop(files));
    EXPECT_EQ(TileDragData::dropInfo(files).files,
              (std::vector<std::string>{"/home/u/My File.txt", "/home/u/y.txt"}));
    EXPECT_EQ(TileDragData::barDropTypes(),
              (QStringList{TileDragData::tileDragType(), QStringLiteral("text/uri-list")}));
}

// Without local files the information is empty, and with no tile drag in the bar state there is
// nothing to take. The same empty information is accepted while a tile is being dragged.
TEST_F(TileDropTest, aDropOfNothingButOtherUrlsIsRefused) {
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/"))});
    const TileDrop::Info info = TileDragData::dropInfo(web);
    TileDrop target = onEnd();
    EXPECT_FALSE(target.validateDrop(info));
    EXPECT_FALSE(target.performDrop(info));
    settle();
    EXPECT_FALSE(stored());
}

}  // namespace
}  // namespace quorvel::test

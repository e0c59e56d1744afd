/*
 * Drives the model's edits of the profile library: saving and updating from the Dock, deleting,
 * renaming, duplicating, reordering, importing and exporting. The cases run against the fixture's
 * in-memory preferences, scripted file choosers, recorded window openings and a clock moved by
 * hand, so a delayed save stays pending until a case advances time or calls saveNow. After an edit
 * they look at the library, the selection, the undo titles, the pending save and the problem text,
 * since an edit that is refused must leave the library and the undo history as they were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSignalSpy>
#include <limits>

#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileFile.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AppModelEditsTest : public ModelFixture {
protected:
    // Each case starts with a model that has already loaded, so a pending save seen later comes
    // from the case's own edits.
    void SetUp() override {
        ModelFixture::SetUp();
        makeModel().load();
    }
    // The full menu title holds both the direction and the action's name, so one comparison checks
    // that a step is available and which edit it belongs to.
    std::string undoTitle() const { return str(undo_->undoMenuItemTitle()); }
    std::string redoTitle() const { return str(undo_->redoMenuItemTitle()); }
    int index(const Uuid& id) const {
        const auto& profiles = model_->library().profiles;
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            if (profiles[i].id == id) return static_cast<int>(i);
        }
        return -1;
    }
    // An export file of the given profiles at `name` in the case's folder.
    QString exportFile(const std::string& name, const std::vector<std::string>& profiles) {
        std::vector<Profile> list;
        for (const auto& profileName : profiles) {
            // A fresh random identifier per profile means that an import can clash with the
            // library by name but not by identity.
            list.emplace_back(Uuid::random(), profileName, "house", layoutOf({"Finder"}), 1.0);
        }
        // Placed beside the data folder rather than in it, so the file is not mixed up with the
        // library's own.
        const fs::path path = dataFolder().parent_path() / name;
        writeFile(path, ProfileFile::data(list));
        return QString::fromStdString(path.string());
    }
};

TEST_F(AppModelEditsTest, SavingTheDockTwiceGivesNumberedActiveProfiles) {
    AppModel& m = model();
    m.saveCurrentDock();
    // Cleared between the two saves so that the check below proves the second save asked for the
    // name field again, not that the first one's request was left over.
    m.setFocusName(false);
    m.saveCurrentDock();
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile", "New Profile 2"}));
    const Uuid second = m.library().profiles.back().id;
    // The new profile becomes active and selected at once, because it describes the Dock as it is
    // now.
    EXPECT_EQ(m.library().activeID, second);
    EXPECT_EQ(m.selection(), second);
    EXPECT_TRUE(m.focusName());
    EXPECT_EQ(m.current(), DockLayout(preferences_->memory.domain));
    EXPECT_EQ(opener_->opened, (QStringList{"main", "main"}));
    EXPECT_EQ(m.library().profiles.back().symbol, "dock.rectangle");
    EXPECT_TRUE(m.hasPendingSave());
    EXPECT_EQ(undoTitle(), "Undo Save Current Dock as Profile");

    undo_->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile"}));
    // Undo takes back the profile that was active and leaves none active; it does not return to
    // "New Profile".
    EXPECT_FALSE(m.library().activeID);
    EXPECT_EQ(redoTitle(), "Redo Save Current Dock as Profile");

    undo_->redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile", "New Profile 2"}));
    // Redo brings back the same profile under its old identifier, so the active mark fits again.
    EXPECT_EQ(m.library().activeID, second);
    EXPECT_EQ(undoTitle(), "Undo Save Current Dock as Profile");
}

TEST_F(AppModelEditsTest, UnreadableDockIsNotSavedAsAProfile) {
    for (bool failRead : {true, false}) {
        SCOPED_TRACE(failRead);
        // Two ways to be unreadable with the same message: first the read itself fails, then it
        // succeeds but gives settings with a tile size and no app list.
        preferences_->failReads = failRead;
        if (!failRead) preferences_->memory.domain = {{"tilesize", PlistValue::real(48)}};
        // Cleared so that the second pass cannot succeed on the text left by the first.
        model().setProblem(std::nullopt);
        model().saveCurrentDock();
        EXPECT_EQ(str(model().problem()), "Quorvel couldn’t read your Dock’s settings.");
        EXPECT_TRUE(model().library().isEmpty());
        EXPECT_EQ(opener_->opened.back(), "main");
        EXPECT_FALSE(undo_->canUndo());
    }
}

TEST_F(AppModelEditsTest, DeleteAndUndoPutTheActiveProfileBackInPlace) {
    AppModel& m = model();
    const Uuid a = addProfile("A", layoutOf({"Finder"}));
    const Uuid b = addProfile("B", layoutOf({"Mail"}));
    addProfile("C", layoutOf({"Notes"}));
    // Made active by a direct library edit, which leaves no undo step, so the first title seen
    // below belongs to the deletion.
    m.editLibrary([&](ProfileLibrary& l) { l.activeID = b; });
    m.setSelection(b);

    m.deleteProfiles({b});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    // The deleted profile was both selected and active, so both marks must go; otherwise they
    // would point at a profile that no longer exists.
    EXPECT_FALSE(m.selection());
    EXPECT_FALSE(m.library().activeID);
    EXPECT_EQ(undoTitle(), "Undo Delete Profile");

    // Undo restores three things together: the place between A and C, the active mark and the
    // selection.
    undo_->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m.library().activeID, b);
    EXPECT_EQ(m.selection(), b);
    EXPECT_EQ(redoTitle(), "Redo Delete Profile");

    undo_->redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(undoTitle(), "Undo Delete Profile");

    // Deleting something else keeps the selection.
    undo_->undo();
    // B is back after the undo, and A is selected instead, so this deletion removes a profile the
    // selection does not point to.
    m.setSelection(a);
    m.deleteProfiles({b});
    EXPECT_EQ(m.selection(), a);
}

TEST_F(AppModelEditsTest, DeletingNothingRegistersAndSavesNothing) {
    AppModel& m = model();
    addProfile("A", layoutOf({"Finder"}));
    QSignalSpy library(&m, &AppModel::libraryChanged);
    m.deleteProfiles({});
    // An unknown identifier is handled like an empty set: observers are told, but no undo step and
    // no save follow.
    m.deleteProfiles({Uuid::random()});
    EXPECT_EQ(library.count(), 2);  // each still told
    EXPECT_FALSE(undo_->canUndo());
    EXPECT_FALSE(m.hasPendingSave());
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
}

TEST_F(AppModelEditsTest, RenameUndoesAndMakesNamesUnique) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Finder"}));
    const Uuid home = addProfile("Home", layoutOf({"Mail"}));
    // An unchanged name and a blank one are both ignored, without an undo step or a save.
    m.rename(home, QStringLiteral("Home"));
    m.rename(home, QStringLiteral("   "));
    EXPECT_FALSE(undo_->canUndo());
    EXPECT_FALSE(m.hasPendingSave());

    // Names are compared without regard to case: "work" clashes with "Work" and becomes "work 2",
    // keeping the typed lower case.
    m.rename(home, QStringLiteral("work"));
    EXPECT_EQ(m.library().profile(home)->name, "work 2");
    EXPECT_EQ(undoTitle(), "Undo Rename");
    EXPECT_TRUE(m.hasPendingSave());
    undo_->undo();
    EXPECT_EQ(m.library().profile(home)->name, "Home");
    undo_->redo();
    EXPECT_EQ(m.library().profile(home)->name, "work 2");
    EXPECT_EQ(m.library().profile(work)->name, "Work");

    QSignalSpy library(&m, &AppModel::libraryChanged);
    // Unlike deleting an unknown profile, renaming one does not even tell the observers.
    m.rename(Uuid::random(), QStringLiteral("Ghost"));
    EXPECT_EQ(library.count(), 0);
}

TEST_F(AppModelEditsTest, DuplicatesLandRightAfterTheOriginal) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Finder"}));
    addProfile("Home", layoutOf({"Mail"}));
    m.duplicate(work);
    m.duplicate(work);
    // Each copy goes directly behind the original, so the later "Work copy 2" stands before "Work
    // copy". The number comes from the name already being taken, not from the position.
    EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Work copy 2", "Work copy", "Home"}));
    EXPECT_EQ(m.selectedProfile()->name, "Work copy 2");
    EXPECT_EQ(undoTitle(), "Undo Duplicate");
    // One undo takes back the latest copy and leaves the earlier one.
    undo_->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Work copy", "Home"}));
    m.duplicate(Uuid::random());
    EXPECT_EQ(names().size(), 3u);
}

TEST_F(AppModelEditsTest, SymbolAndOrderAreSavedButNotUndoable) {
    AppModel& m = model();
    const Uuid a = addProfile("A", layoutOf({"Finder"}));
    addProfile("B", layoutOf({"Mail"}));
    m.setSymbol(a, QStringLiteral("house"));
    EXPECT_EQ(m.library().profile(a)->symbol, "house");
    // A name that is no known symbol is refused and the earlier symbol stays.
    m.setSymbol(a, QStringLiteral("not.a.symbol"));
    EXPECT_EQ(m.library().profile(a)->symbol, "house");
    // The target is counted before the moved row is taken out: in {A, B}, moving row 0 to 2 means
    // behind B, which gives {B, A}.
    m.move({0}, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(undo_->canUndo());
    EXPECT_TRUE(m.hasPendingSave());

    // An unknown identifier still passes through and still saves.
    clock_->advance(1s);
    QSignalSpy library(&m, &AppModel::libraryChanged);
    m.setSymbol(Uuid::random(), QStringLiteral("house"));
    EXPECT_EQ(library.count(), 1);
    // The clock was moved on by a second first, letting the earlier save finish, so this pending
    // one comes from the call with the unknown identifier.
    EXPECT_TRUE(m.hasPendingSave());
}

TEST_F(AppModelEditsTest, UpdateFromTheDockActivatesAndUndoKeepsItActive) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Safari"}));
    clock_->advance(10s);
    // The profile takes over the Dock's layout and becomes the active one, since the two now
    // match.
    m.updateFromCurrentDock(work);
    EXPECT_EQ(m.library().profile(work)->layout, DockLayout(preferences_->memory.domain));
    EXPECT_EQ(m.library().activeID, work);
    EXPECT_EQ(m.current(), DockLayout(preferences_->memory.domain));
    EXPECT_EQ(undoTitle(), "Undo Update from Current Dock");

    undo_->undo();
    EXPECT_EQ(m.library().profile(work)->layout, layoutOf({"Safari"}));
    // Undo returns the old layout but not the earlier active state, as the test's name says.
    EXPECT_EQ(m.library().activeID, work);
    EXPECT_EQ(redoTitle(), "Redo Update from Current Dock");

    // With reads failing, the update must report the problem and leave the layout restored by the
    // undo in place.
    preferences_->failReads = true;
    m.updateFromCurrentDock(work);
    EXPECT_EQ(str(m.problem()), "Quorvel couldn’t read your Dock’s settings.");
    EXPECT_EQ(m.library().profile(work)->layout, layoutOf({"Safari"}));
}

TEST_F(AppModelEditsTest, NumbersTheLibraryCannotHoldAreRefusedAtTheDoor) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Safari"}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad number stays in the settings for both calls below, so saving a new profile and
    // updating an existing one are refused for the same reason, with different endings to the
    // sentence.
    preferences_->memory.domain["tilesize"] = PlistValue::real(nan);
    m.saveCurrentDock();
    EXPECT_EQ(str(m.problem()),
              "Your Dock’s “tilesize” setting isn’t a number Quorvel can save, so no profile was "
              "made.");
    EXPECT_EQ(names(), std::vector<std::string>{"Work"});

    m.updateFromCurrentDock(work);
    EXPECT_EQ(str(m.problem()),
              "Your Dock’s “tilesize” setting isn’t a number Quorvel can save, so the profile "
              "wasn’t updated.");
    EXPECT_EQ(m.library().profile(work)->layout, layoutOf({"Safari"}));

    // An infinite date deep in a tile: refused whichever layer sees it first (today the JSON
    // reader, which takes 1e400 for no number).
    const fs::path file = dataFolder().parent_path() / "Huge.quorvel.json";
    writeFile(file,
              R"({"format":"quorvel-profiles","version":1,"profiles":[{"name":"X",)"
              R"("layout":{"values":{"persistent-apps":{"a":[{"o":{"added":{"t":1e400}}}]}}}}]})");
    chooser_->openAnswer = QStringList{QString::fromStdString(file.string())};
    m.importProfiles();
    // Checks just the start of the sentence, because the rest depends on which layer refuses the
    // file.
    EXPECT_TRUE(str(m.problem()).starts_with("“Huge.quorvel.json” ")) << str(m.problem());
    EXPECT_EQ(names(), std::vector<std::string>{"Work"});

    // Every other edit still saves.
    m.rename(work, QStringLiteral("Work 2"));
    // The bad Dock setting is still there, yet saving works: the refused number never entered the
    // library.
    m.saveNow();
    EXPECT_FALSE(m.hasPendingSave());
    // Reads the file back from disk, so the check covers what was written and not just the model's
    // memory.
    EXPECT_EQ(LibraryFile(dataFolder() / "profiles.json").load().profiles.at(0).name, "Work 2");
}

// The Dock can be read here, but there is no profile to receive it, so nothing may become active
// under an identifier the library does not hold.
TEST_F(AppModelEditsTest, UpdateOfADeletedProfileChangesNothing) {
    AppModel& m = model();
    const Uuid gone = Uuid::random();
    m.updateFromCurrentDock(gone);
    EXPECT_FALSE(m.library().activeID);
    EXPECT_FALSE(undo_->canUndo());
    EXPECT_FALSE(m.hasPendingSave());
}

TEST_F(AppModelEditsTest, ExportProposesASafeNameAndWritesTheFile) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Finder"}));
    const Uuid home = addProfile("Home/Office", layoutOf({"Mail"}));

    // No answer has been set for the save dialog yet, so it counts as cancelled while its request
    // is still recorded.
    m.exportProfiles({work});
    ASSERT_EQ(chooser_->saveRequests.size(), 1u);
    EXPECT_EQ(str(chooser_->saveRequests[0].proposedName), "Work.quorvel.json");
    EXPECT_FALSE(m.problem());  // cancelled: nothing written, no text

    m.exportAll();
    EXPECT_EQ(str(chooser_->saveRequests[1].proposedName), "Quorvel Profiles.quorvel.json");

    m.exportProfiles({home});
    // A slash would split the name into folders, so "Home/Office" is proposed as "Home-Office".
    // The name inside the exported file keeps its slash, as checked below.
    EXPECT_EQ(str(chooser_->saveRequests[2].proposedName), "Home-Office.quorvel.json");

    // With no matching profile there is nothing to export, so the dialog is not shown and the
    // count stays at 3.
    m.exportProfiles({Uuid::random()});
    EXPECT_EQ(chooser_->saveRequests.size(), 3u);

    const fs::path target = dataFolder().parent_path() / "out.quorvel.json";
    chooser_->saveAnswer = QString::fromStdString(target.string());
    // The identifiers are given in the opposite order to the library's, and the file follows the
    // given one: Home/Office first, then Work.
    m.exportProfiles({home, work});
    const auto imported = ProfileFile::profiles(fileBytes(target), 0);
    ASSERT_EQ(imported.size(), 2u);
    EXPECT_EQ(imported[0].name, "Home/Office");
    EXPECT_EQ(imported[1].name, "Work");
    EXPECT_FALSE(m.problem());
}

TEST_F(AppModelEditsTest, FailedExportSaysSo) {
    AppModel& m = model();
    const Uuid work = addProfile("Work", layoutOf({"Finder"}));
    // A plain file stands where the target path needs a folder, so writing "plain/x.json" has to
    // fail.
    writeFile(dataFolder() / "plain", "a file");
    chooser_->saveAnswer = QString::fromStdString((dataFolder() / "plain" / "x.json").string());
    m.exportProfiles({work});
    EXPECT_TRUE(str(m.problem()).starts_with("The profile couldn’t be saved: "))
        << str(m.problem());

    // Profiles whose text would not read back as they are (a tile's keys that are no UTF-8, kept
    // as read, would come back as one) leave an earlier export as it was, and nothing beside it.
    DockLayout unreadable = layoutOf({"Finder"});
    unreadable.values.edit().insert_or_assign(
        "persistent-others",
        PlistValue::array({PlistValue::dictionary(
            {{"\xAF", PlistValue::integer(1)}, {"\xDF", PlistValue::integer(2)}})}));
    const Uuid odd = addProfile("Odd", unreadable);
    const fs::path earlier = dataFolder().parent_path() / "exports" / "Odd.quorvel.json";
    writeFile(earlier, "an earlier export");
    chooser_->saveAnswer = QString::fromStdString(earlier.string());
    // One good profile and one odd one: the export is refused as a whole rather than written with
    // the good one alone.
    m.exportProfiles({work, odd});
    EXPECT_EQ(str(m.problem()),
              "The profile couldn’t be saved: The profiles would read back differently from what "
              "was written, so the file was not written.");
    EXPECT_EQ(fileBytes(earlier), "an earlier export");
    // One entry means the earlier export alone; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(earlier.parent_path()), {}), 1);
}

TEST_F(AppModelEditsTest, ImportAddsWhatItCanAndNamesTheLastFailure) {
    AppModel& m = model();
    addProfile("Home", layoutOf({"Finder"}));
    const QString good = exportFile("Good.quorvel.json", {"Home", "Work"});
    const fs::path newer = dataFolder().parent_path() / "Newer.quorvel.json";
    writeFile(newer, R"({"format":"quorvel-profiles","version":2,"profiles":[]})");
    const fs::path garbage = dataFolder().parent_path() / "Garbage.quorvel.json";
    writeFile(garbage, "not json at all");
    // One good file and two bad ones, with the good one first: its profiles must stay although
    // both later files fail.
    chooser_->openAnswer = QStringList{good, QString::fromStdString(newer.string()),
                                       QString::fromStdString(garbage.string())};
    m.importProfiles();

    ASSERT_EQ(chooser_->openRequests.size(), 1u);
    EXPECT_TRUE(chooser_->openRequests[0].allowsMultiple);
    EXPECT_EQ(str(chooser_->openRequests[0].message),
              "Choose Quorvel profile files (.quorvel.json).");
    // "Home" is already taken, so the imported one becomes "Home 2"; "Work" is free and keeps its
    // name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Home 2", "Work"}));
    // There is room for one problem text, and the last failure, the garbage file, replaces the one
    // about the newer version.
    EXPECT_EQ(str(m.problem()), "“Garbage.quorvel.json” isn’t a Quorvel profile file.");
    // The last imported profile is selected.
    EXPECT_EQ(m.selectedProfile()->name, "Work");
    EXPECT_EQ(opener_->opened, QStringList{"main"});
    EXPECT_EQ(undoTitle(), "Undo Import Profiles");
    EXPECT_FALSE(m.notice());

    // The whole import is a single undo step: one undo removes both profiles and leaves nothing
    // further to undo.
    undo_->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home"}));
    EXPECT_FALSE(undo_->canUndo());
    undo_->redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home", "Home 2", "Work"}));
}

TEST_F(AppModelEditsTest, ImportSentencesNameEachKindOfFailure) {
    AppModel& m = model();
    const fs::path folder = dataFolder().parent_path();
    struct Case {
        const char* file;
        // Besides real contents there are three markers, read by the loop below: empty makes a
        // folder, "-" leaves the path missing and "|" makes a named pipe.
        std::string bytes;  // empty: a folder
        std::string problem;
    };
    // The "Other" row differs from the valid format name just by its capitals, so that name is
    // compared with case. The newer-version row has no profiles at all, yet still gets the version
    // message.
    const std::vector<Case> cases = {
        {"Newer.quorvel.json", R"({"format":"quorvel-profiles","version":3})",
         "“Newer.quorvel.json” was made by a newer version of Quorvel. Update Quorvel to import "
         "it."},
        {"NoApps.quorvel.json",
         R"({"format":"quorvel-profiles","version":1,"profiles":[{"name":"X","layout":{"values":{}}}]})",
         "“NoApps.quorvel.json” has a profile without an app list, so it wasn’t imported."},
        {"Other.quorvel.json", R"({"format":"Quorvel-Profiles","profiles":[]})",
         "“Other.quorvel.json” isn’t a Quorvel profile file."},
        {"Folder.quorvel.json", "", "“Folder.quorvel.json” isn’t a Quorvel profile file."},
        {"Missing.quorvel.json", "-", "“Missing.quorvel.json” isn’t a Quorvel profile file."},
        // Nobody writes into it: a blocking open would hang the application.
        {"Fifo.quorvel.json", "|", "“Fifo.quorvel.json” isn’t a Quorvel profile file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        if (c.bytes.empty()) {
            fs::create_directories(path);
        } else if (c.bytes == "|") {
            // A named pipe without a writer blocks a plain open for reading, so this row also
            // shows that the import returns.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else if (c.bytes != "-") {
            writeFile(path, c.bytes);
        }
        // One model serves the whole loop, so the selection is cleared per row, and an accidental
        // import would show up as a library that is no longer empty.
        m.setSelection(std::nullopt);
        chooser_->openAnswer = QStringList{QString::fromStdString(path.string())};
        m.importProfiles();
        EXPECT_EQ(str(m.problem()), c.problem);
        EXPECT_TRUE(m.library().isEmpty());
        EXPECT_FALSE(m.selection());
        EXPECT_FALSE(undo_->canUndo());
        EXPECT_EQ(opener_->opened.back(), "main");
    }
}

TEST_F(AppModelEditsTest, CancelledImportDoesNothing) {
    // No answer was set for the open dialog, which counts as cancelling. Unlike a failed import,
    // this does not bring up the main window.
    model().importProfiles();
    EXPECT_TRUE(opener_->opened.isEmpty());
    EXPECT_FALSE(model().problem());
}

TEST_F(AppModelEditsTest, WithoutAnUndoManagerEditsAreStillMadeAndSaved) {
    AppModel& m = model();
    // From here on edits have nowhere to register their undo steps; the fixture's manager still
    // exists and must stay empty.
    m.setUndoManager(nullptr);
    const Uuid a = addProfile("A", layoutOf({"Finder"}));
    m.rename(a, QStringLiteral("B"));
    m.deleteProfiles({a});
    EXPECT_TRUE(m.library().isEmpty());
    EXPECT_TRUE(m.hasPendingSave());
    EXPECT_FALSE(undo_->canUndo());
    // Long enough for the delayed save to run. The library read back is empty because the deletion
    // came last.
    clock_->advance(600ms);
    EXPECT_TRUE(LibraryFile(libraryPath()).load().isEmpty());
}

TEST_F(AppModelEditsTest, UndoManagerGoneWithItsWindowIsForgotten) {
    AppModel& m = model();
    // Stands for a manager owned by a window that closes before the model does.
    auto window = std::make_unique<UndoManager>();
    m.setUndoManager(window.get());
    window.reset();
    EXPECT_EQ(m.undoManager(), nullptr);
    // This edit would register with a destroyed object if the model still held the old pointer.
    m.saveCurrentDock();
    EXPECT_EQ(names().size(), 1u);
}

}  // namespace
}  // namespace quorvel::test

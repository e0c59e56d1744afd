/*
 * Checks how AppModel holds and keeps its state: which changes notify, when settings and the
 * profile library reach disk, what a load makes of a newer, damaged or unreadable library, and how
 * the Dock is matched against profiles. The cases build a model through the fixture, change it,
 * then read back signals, the problem text or the files themselves. Settings are saved at once,
 * while library changes wait for scheduleSave() and a 600 ms pause, or for saveNow(). Time is the
 * fixture's clock_, moved by hand, so delayed work runs inside advance(); the QtClock case waits
 * in real time instead.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/model/QtClock.h"
#include "tests/model/ModelTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class AppModelStateTest : public ModelFixture {};

TEST_F(AppModelStateTest, WholeValuesNotifyOnlyWhenTheyChange) {
    AppModel& m = makeModel();
    QSignalSpy notice(&m, &AppModel::noticeChanged);
    QSignalSpy problem(&m, &AppModel::problemChanged);
    QSignalSpy selection(&m, &AppModel::selectionChanged);
    QSignalSpy current(&m, &AppModel::currentChanged);
    QSignalSpy busy(&m, &AppModel::busyChanged);
    QSignalSpy library(&m, &AppModel::libraryChanged);

    m.setNotice(QStringLiteral("Hello"));
    m.setNotice(QStringLiteral("Hello"));
    EXPECT_EQ(notice.count(), 1);
    m.setNotice(QStringLiteral("Other"));
    EXPECT_EQ(notice.count(), 2);

    m.setProblem(std::nullopt);  // absent equals absent
    EXPECT_EQ(problem.count(), 0);

    const Uuid id = Uuid::random();
    m.setSelection(id);
    m.setSelection(id);
    EXPECT_EQ(selection.count(), 1);

    // The two layouts are built separately, so the single signal shows that they are compared by
    // value.
    m.setCurrent(layoutOf({"Finder"}));
    m.setCurrent(layoutOf({"Finder"}));
    EXPECT_EQ(current.count(), 1);

    // A new model is not busy, so this is no change; likewise the empty library set below equals
    // the one it starts with.
    m.setBusy(false);
    EXPECT_EQ(busy.count(), 0);

    m.setLibrary(ProfileLibrary());
    EXPECT_EQ(library.count(), 0);
    m.editLibrary([](ProfileLibrary&) {});  // in place: always told
    EXPECT_EQ(library.count(), 1);
}

TEST_F(AppModelStateTest, SettingsSaveAtOnceOnlyWhenChanged) {
    AppModel& m = makeModel();
    QSignalSpy spy(&m, &AppModel::settingsChanged);

    m.setSettings(m.settings());
    EXPECT_EQ(spy.count(), 0);
    // Opened under the names the model's settings are stored under, so a missing "settings" key
    // means that nothing has been saved yet.
    QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings")));

    m.editSettings([](AppSettings&) {});  // nothing changed: neither told nor saved
    EXPECT_EQ(spy.count(), 0);
    defaults.sync();
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings")));

    m.editSettings([](AppSettings& s) { s.bars.showRows = true; });
    EXPECT_EQ(spy.count(), 1);
    // Read back from the store without moving the clock: settings have no delay, unlike the
    // library.
    EXPECT_TRUE(AppSettings::load().bars.showRows);

    AppSettings whole = m.settings();
    whole.onboardingDone = true;
    m.setSettings(whole);
    EXPECT_EQ(spy.count(), 2);
    // The whole value is compared, so showRows from the edit before must have survived next to
    // onboardingDone.
    EXPECT_EQ(AppSettings::load(), whole);
}

TEST_F(AppModelStateTest, TheSettingsStoresLeftoversGoAtStartUpWithOurs) {
    AppModel& m = makeModel();
    QSettings defaults(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
    defaults.setValue(QStringLiteral("kept"), 1);
    // Forces the settings file onto disk, so there is a real file beside the leftovers for the
    // clean-up to spare.
    defaults.sync();
    const fs::path settings = defaults.fileName().toStdString();
    const fs::path folder = settings.parent_path();
    const fs::path library = libraryPath().parent_path();
    // Writes a file cut off in the middle of a value and dates it back by `age`, since the
    // clean-up judges by age as well as by name.
    auto leave = [&](const fs::path& file, std::chrono::seconds age) {
        writeFile(file, "[General]\nsettings=@ByteArray(");
        fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    };
    leave(folder / "Quorvel.conf.qWeRtY", 120s);     // a write killed a while ago
    leave(library / ".profiles.json.a1B2c3", 120s);  // ours, as before
    leave(folder / "Quorvel.conf.AsDfGh", 0s);       // a write may be running
    leave(folder / "Quorvel.conf.lock", 120s);       // the store's lock, not a leftover
    leave(folder / "Quorvel.conf.bak", 120s);        // not the store's name
    // Someone's own copies, named as the store's leftovers could be but for their case.
    const std::vector<std::string> copies = {"Quorvel.conf.backup", "Quorvel.conf.Backup",
                                             "Quorvel.conf.BEFORE", "Quorvel.conf.2026ok"};
    // These suffixes have six characters and the same age as the qWeRtY file that goes, so neither
    // length nor age can spare them. What differs is the mix: all lower case, one leading capital,
    // all capitals, or digits with lower case.
    for (const std::string& copy : copies) leave(folder / copy, 120s);

    m.removeStaleTemporaries();
    EXPECT_FALSE(fs::exists(folder / "Quorvel.conf.qWeRtY"));
    EXPECT_FALSE(fs::exists(library / ".profiles.json.a1B2c3"));
    // AsDfGh has the same alternating pattern as qWeRtY, so its fresh date is what keeps it; the
    // lock and the .bak are old enough and are kept for their names.
    for (const char* kept : {"Quorvel.conf.AsDfGh", "Quorvel.conf.lock", "Quorvel.conf.bak"}) {
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    }
    for (const std::string& copy : copies) EXPECT_TRUE(fs::exists(folder / copy)) << copy;
    EXPECT_TRUE(fs::exists(settings));
}

// Changes fall at 0, 100, … 900 ms and each scheduleSave() starts the 600 ms wait afresh, so the
// write comes at 1500 ms. Without the restart, the first change would already have been written at
// 600 ms, inside the loop.
TEST_F(AppModelStateTest, BurstOfChangesIsWrittenOnceAfterTheLast) {
    AppModel& m = makeModel();
    m.load();
    QSignalSpy written(&m, &AppModel::libraryWritten);
    for (int i = 0; i < 10; ++i) {
        if (i > 0) clock_->advance(100ms);
        addProfile("P" + std::to_string(i), layoutOf({"Finder"}));
        m.scheduleSave();
    }
    clock_->advance(599ms);
    EXPECT_EQ(written.count(), 0);
    EXPECT_FALSE(fs::exists(libraryPath()));
    clock_->advance(1ms);
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(fs::exists(libraryPath()));
    EXPECT_EQ(LibraryFile(libraryPath()).load().count(), 10u);
    // Long enough for waits left over from the nine earlier calls to show up as a second write.
    clock_->advance(10s);
    EXPECT_EQ(written.count(), 1);
    EXPECT_FALSE(m.hasPendingSave());
}

TEST_F(AppModelStateTest, ChangeThenQuitWritesOnce) {
    AppModel& m = makeModel();
    m.load();
    QSignalSpy written(&m, &AppModel::libraryWritten);
    addProfile("Work", layoutOf({"Finder"}));
    m.scheduleSave();
    clock_->advance(300ms);
    // Comes 300 ms into the 600 ms wait: it writes straight away and drops the pending save, or
    // the 5 s below would bring a second write.
    m.saveNow();  // quit
    EXPECT_EQ(written.count(), 1);
    clock_->advance(5s);
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(LibraryFile(libraryPath()).load().profiles.at(0).name, "Work");
}

TEST_F(AppModelStateTest, NewerLibraryMakesTheModelReadOnly) {
    const std::string bytes = R"({"version": 2, "profiles": []})";
    writeFile(libraryPath(), bytes);
    AppModel& m = makeModel();
    m.load();
    EXPECT_TRUE(m.readOnly());
    EXPECT_EQ(str(m.problem()),
              "Your profiles were saved by a newer version of Quorvel. Update Quorvel to open "
              "them; nothing was changed.");
    EXPECT_TRUE(m.library().isEmpty());

    QSignalSpy written(&m, &AppModel::libraryWritten);
    // The library in memory can still change while the model is read-only; it is the saving that
    // is refused, both the scheduled and the immediate one.
    addProfile("Work", layoutOf({"Finder"}));
    m.scheduleSave();
    EXPECT_FALSE(m.hasPendingSave());
    clock_->advance(1s);
    m.saveNow();
    EXPECT_EQ(written.count(), 0);
    // Compared byte for byte, so even rewriting the same content in another format would fail.
    EXPECT_EQ(fileBytes(libraryPath()), bytes);
}

TEST_F(AppModelStateTest, DamagedLibraryIsNamedAndANewOneWritten) {
    writeFile(libraryPath(), "{not json");
    AppModel& m = makeModel();
    m.load();
    EXPECT_FALSE(m.readOnly());
    EXPECT_TRUE(m.library().isEmpty());
    std::string moved;
    // The damaged file is renamed within its folder under a name not known in advance, so the case
    // looks for the one entry that isn't profiles.json. If nothing was moved, `moved` stays empty
    // and the assertion stops the case.
    for (const auto& entry : fs::directory_iterator(dataFolder())) {
        if (entry.path().filename() != "profiles.json") moved = entry.path().filename().string();
    }
    ASSERT_TRUE(moved.starts_with("profiles (damaged "));
    EXPECT_EQ(str(m.problem()),
              "Your saved profiles couldn’t be read, so Quorvel started a new list. The old file "
              "was kept as “" +
                  moved + "” in the same folder.");
    // Loading doesn't write the new, empty list; the file returns with the next save.
    EXPECT_FALSE(fs::exists(libraryPath()));

    addProfile("Fresh", layoutOf({"Finder"}));
    m.scheduleSave();
    clock_->advance(600ms);
    EXPECT_EQ(LibraryFile(libraryPath()).load().profiles.at(0).name, "Fresh");
}

// Unlike a damaged library, one that can't be opened is neither moved aside nor replaced, because
// its contents are unknown.
TEST_F(AppModelStateTest, UnreadableLibraryMakesTheModelReadOnly) {
    fs::create_directories(libraryPath());  // a folder where the file should be
    AppModel& m = makeModel();
    m.load();
    EXPECT_TRUE(m.readOnly());
    EXPECT_TRUE(str(m.problem()).starts_with("Your profiles couldn’t be opened: "))
        << str(m.problem());
    EXPECT_TRUE(fs::is_directory(libraryPath()));
}

TEST_F(AppModelStateTest, FailedWriteBecomesTheProblem) {
    AppModel& m = makeModel();
    m.load();
    fs::create_directories(dataFolder().parent_path());
    // Blocking the folder after load() keeps the load out of it, so the problem can come from the
    // save alone.
    writeFile(dataFolder(), "a file where the folder should be");
    addProfile("Work", layoutOf({"Finder"}));
    m.saveNow();
    EXPECT_TRUE(str(m.problem()).starts_with("Quorvel couldn’t save your profiles: "))
        << str(m.problem());
}

TEST_F(AppModelStateTest, WithoutALibraryFileNothingIsEverWritten) {
    // Built without a library file: scheduleSave() then queues nothing, and saveNow() returns
    // without a problem and without creating the data folder.
    AppModel& m = makeModel(false);
    m.load();
    addProfile("Work", layoutOf({"Finder"}));
    m.scheduleSave();
    EXPECT_FALSE(m.hasPendingSave());
    m.saveNow();
    EXPECT_FALSE(fs::exists(dataFolder()));
    EXPECT_FALSE(m.problem());
}

TEST_F(AppModelStateTest, LoadReadsTheDockAndTheBackups) {
    // An empty plist is enough, since the original backup is recognised here without needing a
    // usable Dock inside.
    writeFile(backupsFolder() / "Original Dock.plist", "<plist/>");
    AppModel& m = makeModel();
    m.load();
    EXPECT_EQ(m.current(), DockLayout(preferences_->memory.domain));
    EXPECT_TRUE(m.hasOriginalBackup());

    // A Dock that can't be read leaves current() empty and isn't reported as a problem.
    preferences_->failReads = true;
    AppModel& again = makeModel();
    again.load();
    EXPECT_FALSE(again.current());
    EXPECT_FALSE(again.problem());
}

TEST_F(AppModelStateTest, ChangedSinceSwitchNamesTheActiveProfileOnlyWhenNothingMatches) {
    AppModel& m = makeModel();
    const Uuid work = addProfile("Work", layoutOf({"Finder", "Mail"}));
    const Uuid home = addProfile("Home", layoutOf({"Finder", "Music"}));
    m.setCurrent(layoutOf({"Finder", "Music"}));
    EXPECT_FALSE(m.changedSinceSwitch());  // no active profile

    m.editLibrary([&](ProfileLibrary& l) { l.activeID = work; });
    EXPECT_FALSE(m.changedSinceSwitch());  // the Dock shows Home
    EXPECT_EQ(m.profileMatching(*m.current())->id, home);

    // Matches neither profile while Work is active, which is the one combination here that counts
    // as changed; an unknown Dock, below, doesn't.
    m.setCurrent(layoutOf({"Finder", "Notes"}));
    ASSERT_TRUE(m.changedSinceSwitch());
    EXPECT_EQ(m.changedSinceSwitch()->id, work);

    m.setCurrent(std::nullopt);
    EXPECT_FALSE(m.changedSinceSwitch());
}

TEST_F(AppModelStateTest, TheDocksMatchWorkedOutInPartsAsksAboutEachFileOnce) {
    // Variants of the Dock, each with an app of its own gone since, and Mail gone too: every
    // variant needs the same Mail checked, and none matches.
    AppModel& m = makeModel();
    for (int i = 0; i < 40; ++i) {
        addProfile("Variant " + std::to_string(i),
                   layoutOf({"Finder", "Mail", "App " + std::to_string(i)}));
        locator_->missing.insert("/Applications/App " + std::to_string(i) + ".app");
    }
    locator_->missing.insert("/Applications/Mail.app");
    m.setCurrent(layoutOf({"Finder", "Mail"}));
    // A deadline already past makes a call stop after a small part of the search, so the loop has
    // to call again until the answer is known.
    const auto passed = std::chrono::steady_clock::now() - 1s;
    // Starts at 1 to count the call that returns true, which ends the loop before the increment;
    // more than 2 therefore means at least three calls. The cap of 100 keeps a search that makes
    // no progress from hanging.
    int parts = 1;
    for (; parts < 100 && !m.knowsCurrentMatch(passed, 1); ++parts) {
    }
    EXPECT_GT(parts, 2);
    EXPECT_FALSE(m.profileMatching(*m.current()));
    // Takes the count and sets it to zero, so the search in one part is counted by itself.
    const int inParts = std::exchange(locator_->existenceChecks, 0);

    // The same search in one part, after the Dock is read again.
    m.setCurrent(layoutOf({"Finder", "Mail"}));
    EXPECT_TRUE(m.knowsCurrentMatch(std::chrono::steady_clock::time_point::max()));
    EXPECT_EQ(inParts, locator_->existenceChecks);
    // 40 own apps plus Finder and Mail make 42; asking afresh for the three apps of all 40
    // variants would make 120.
    EXPECT_EQ(inParts, 42);  // each variant's own app, then Finder and Mail once
}

TEST_F(AppModelStateTest, SelectedProfileFollowsTheSelection) {
    AppModel& m = makeModel();
    const Uuid work = addProfile("Work", layoutOf({"Finder"}));
    EXPECT_FALSE(m.selectedProfile());
    m.setSelection(work);
    EXPECT_EQ(m.selectedProfile()->name, "Work");
    // An id with no profile behind it is accepted as a selection but yields no selected profile.
    m.setSelection(Uuid::random());
    EXPECT_FALSE(m.selectedProfile());
}

TEST_F(AppModelStateTest, ReleasedModelIsNeverTouchedByItsTasks) {
    AppModel& m = makeModel();
    m.load();
    addProfile("Work", layoutOf({"Finder"}));
    m.scheduleSave();
    // Destroys the model with a save still pending. Work left on the clock must not reach back
    // into it, and the unsaved change is dropped, so quitting needs saveNow() first.
    model_.reset();
    clock_->advance(5s);
    EXPECT_FALSE(fs::exists(libraryPath()));
}

TEST_F(AppModelStateTest, QtClockRunsAndCancelsWork) {
    QtClock clock;
    int ran = 0;
    // The returned handle is discarded and the work still runs, so letting go of it is not a
    // cancel.
    clock.schedule(5ms, [&] { ++ran; });
    auto cancelled = clock.schedule(5ms, [&] { ran += 100; });
    cancelled->cancel();
    // Runs the Qt event loop, without which the timers wouldn't fire. Had the cancelled work run
    // too, the count would be 101.
    QTest::qWait(50);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quorvel::test

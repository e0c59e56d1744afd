#include <gtest/gtest.h>
#include <unistd.h>

#include <QSignalSpy>
#include <optional>
#include <string>

#include "core/switching/DockPreferencesError.h"
#include "core/switching/QuorvelError.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/MarkupTrick.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Ends the notice of the first switch, the one that creates the original backup; the notices of
// later switches go without it.
const std::string originalSentence =
    "Your Dock from before was backed up first; Restore Original Dock brings it back.";
const std::string restoredSentence =
    "Your Dock is back as it was. The Dock from just before was backed up too (Settings › "
    "Backups).";

// Starts its cases with a loaded model and two unsaved profiles, Work and Home, neither of them
// active.
class AppModelSwitchingTest : public ModelFixture {
public:
    void SetUp() override {
        ModelFixture::SetUp();
        makeModel().load();
        work = addProfile("Work", layoutOf({"Finder", "Mail", "Notes"}));
        home = addProfile("Home", layoutOf({"Finder", "Music"}));
    }
    // Public because the arrange functions of the failure table below are not members and reach
    // the fixture from outside.
    Uuid work, home;

    // A model, loaded, whose backups go to the fallback folder in `shared`, the temporary folder
    // for the rest of the case.
    AppModel& modelBackingUpIn(const fs::path& shared) {
        temporaryFolder_.emplace();
        // Has to be set before inTemporaryFolder() below, which looks for the temporary folder
        // when the shelf is made.
        temporaryFolder_->set("TMPDIR", shared.string());
        AppModel::Services services = servicesOnClock(clock_, preferences_, locator_, true);
        // Replaces the switcher alone; preferences, locator and clock stay the fixture's own, so a
        // case can still inspect and steer them.
        services.switcher = std::make_shared<Quorveler>(
            preferences_, BackupShelf::inTemporaryFolder("Quorvel Backups"), locator_,
            [this] { return clock_->now(); });
        // The model from SetUp goes, and its unsaved profiles with it, so a case that calls this
        // adds its own profile before switching.
        model_ = std::make_unique<AppModel>(services, ports());
        model_->load();
        return *model_;
    }
    // Empty in the cases that leave TMPDIR alone. The fixture holds it so that the changed
    // variable outlasts the function that sets it.
    std::optional<EnvironmentGuard> temporaryFolder_;
};

TEST_F(AppModelSwitchingTest, FirstSwitchBacksUpTheOriginalAndSaysSo) {
    AppModel& m = model();
    EXPECT_FALSE(m.hasOriginalBackup());
    m.switchTo(work);
    EXPECT_EQ(str(m.notice()), "Switched to “Work”. " + originalSentence);
    EXPECT_TRUE(fs::exists(backupsFolder() / "Original Dock.plist"));
    EXPECT_TRUE(m.hasOriginalBackup());
    EXPECT_EQ(m.library().activeID, work);
    // With every app found, the Dock ends up exactly as the profile describes it; when apps are
    // left out, the two differ.
    EXPECT_EQ(m.current(), m.library().profile(work)->layout);
    EXPECT_EQ(restarts_->notes, 1);
    EXPECT_FALSE(m.busy());
    // The active profile is part of the library, so a switch also schedules a save, which is
    // written after the usual 600 ms.
    EXPECT_TRUE(m.hasPendingSave());
    clock_->advance(600ms);
    EXPECT_EQ(LibraryFile(libraryPath()).load().activeID, work);

    m.switchTo(home);
    EXPECT_EQ(str(m.notice()), "Switched to “Home”.");
    EXPECT_EQ(m.current(), m.library().profile(home)->layout);
    EXPECT_EQ(restarts_->notes, 2);
    EXPECT_EQ(DockLayout(preferences_->memory.domain), m.library().profile(home)->layout);
}

TEST_F(AppModelSwitchingTest, LeftOutAndMovedAppsAreNamedAndTheDockReadAgain) {
    locator_->missing = {"/Applications/Mail.app", "/Applications/Notes.app"};
    model().switchTo(work);
    EXPECT_EQ(str(model().notice()),
              "Switched to “Work”. Left out because they’re not on this Mac: Mail and Notes. " +
                  originalSentence);
    EXPECT_EQ(model().current(), DockLayout(preferences_->memory.domain));
    // Two of Work's three apps are missing, so just Finder is left. The current layout is what was
    // really written, not the profile's own.
    EXPECT_EQ(model().current()->apps().size(), 1u);

    // Replaces the whole set, so Mail and Notes count as present again. Music is gone from its old
    // path but known to the locator by its bundle identifier, which is how the switch finds the
    // new place.
    locator_->missing = {"/Applications/Music.app"};
    locator_->apps["com.example.Music"] = "/Applications/Media/Music.app";
    model().switchTo(home);
    EXPECT_EQ(str(model().notice()), "Switched to “Home”. Found in a new place: Music.");
}

// Three names take a comma before "and", two don't. All of Work's apps are missing here and the
// switch still succeeds, unlike a profile that has no app list at all.
TEST_F(AppModelSwitchingTest, ThreeLabelsReadAsAList) {
    locator_->missing = {"/Applications/Finder.app", "/Applications/Mail.app",
                         "/Applications/Notes.app"};
    model().switchTo(work);
    EXPECT_TRUE(str(model().notice())
                    .starts_with("Switched to “Work”. Left out because they’re not on this Mac: "
                                 "Finder, Mail, and Notes."))
        << str(model().notice());
}

TEST_F(AppModelSwitchingTest, UnknownProfileOrBusyModelChangesNothing) {
    AppModel& m = model();
    m.setProblem(QStringLiteral("Earlier problem"));
    m.switchTo(Uuid::random());
    // An unknown id is turned away before the earlier problem would be cleared, so a request that
    // does nothing also leaves the messages alone.
    EXPECT_EQ(str(m.problem()), "Earlier problem");

    m.setBusy(true);
    QSignalSpy problem(&m, &AppModel::problemChanged);
    QSignalSpy notice(&m, &AppModel::noticeChanged);
    m.switchTo(work);
    EXPECT_EQ(problem.count(), 0);
    EXPECT_EQ(notice.count(), 0);
    EXPECT_EQ(preferences_->memory.restarts(), 0);
    EXPECT_EQ(restarts_->notes, 0);
    EXPECT_FALSE(m.library().activeID);
}

TEST_F(AppModelSwitchingTest, SwitchRequestDuringARestartIsRefused) {
    bool busyDuringRestart = false;
    // Runs in the middle of the first switch, while the Dock restarts. The nested request must be
    // refused by the busy flag, or there would be two restarts and Home would end up active.
    preferences_->duringRestart = [&] {
        // Recorded instead of checked here, so the case also fails if the hook is never run.
        busyDuringRestart = model().busy();
        model().switchTo(home);
    };
    model().switchTo(work);
    EXPECT_TRUE(busyDuringRestart);
    EXPECT_EQ(preferences_->memory.restarts(), 1);
    EXPECT_EQ(model().library().activeID, work);
}

// A switch that fails, made to fail one way, and what the user is told.
struct FailedSwitch {
    // Becomes part of the test's name, so it may hold letters and digits but no spaces or
    // punctuation.
    const char* name;
    // Runs after SetUp and just before the switch, to break one thing in the fixture.
    std::function<void(AppModelSwitchingTest&)> arrange;
    std::string problem;  // a prefix for the open-ended texts
    // True compares the whole sentence, false its beginning.
    bool exact;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailedSwitch. Failures then show the name instead of the raw bytes of the struct.
void PrintTo(const FailedSwitch& failure, std::ostream* out) {
    *out << failure.name;
}

// The rows fail at different points: the profile itself, the restart, the check that the settings
// were taken, the save to disk, and the backup that comes before any change.
std::vector<FailedSwitch> failedSwitches() {
    return {
        {"noAppList",
         [](AppModelSwitchingTest& t) {
             // A default DockLayout has no app list, which is not the same as a list whose apps
             // are all missing.
             t.model().editLibrary([&](ProfileLibrary& l) { l.update(t.work, DockLayout(), 0); });
         },
         "This profile has no app list, so the Dock wasn’t changed (it would have gone back "
         "to Apple’s default apps). Save the profile again from your Dock.",
         true},
        {"restartFailed", [](AppModelSwitchingTest& t) { t.preferences_->restartStatus = 1; },
         "The Dock settings were saved, but the Dock didn’t restart. Log out and back in to "
         "see them.",
         true},
        {"notSaved", [](AppModelSwitchingTest& t) { t.preferences_->memory.failWrites = true; },
         "macOS didn’t accept the new Dock settings. If your organization manages this Mac, "
         "its Dock may be locked.",
         true},
        {"fullDisk",
         [](AppModelSwitchingTest& t) {
             // The middle of the sentence expected below is the system's own text for this error
             // code.
             t.preferences_->saveError = std::errc::no_space_on_device;
         },
         "The Dock’s preferences couldn’t be saved: No space left on device "
         "(“/Users/me/Library/Preferences/com.apple.dock.plist”).",
         true},
        {"backupUnwritable",
         [](AppModelSwitchingTest& t) { t.writeFile(t.backupsFolder(), "not a folder"); },
         "Quorvel couldn’t change the Dock: ", false},
    };
}

class FailedSwitchTest : public AppModelSwitchingTest,
                         public ::testing::WithParamInterface<FailedSwitch> {};

// Whatever the cause, a failed switch sets the problem and nothing else. This holds for
// restartFailed too: its settings were saved, yet the profile doesn't become active and the
// current layout isn't updated.
TEST_P(FailedSwitchTest, SaysWhyAndKeepsTheState) {
    const FailedSwitch& c = GetParam();
    c.arrange(*this);
    AppModel& m = model();
    // A copy, so it still holds the old layout after the switch.
    const auto currentBefore = m.current();
    m.setNotice(QStringLiteral("Earlier notice"));
    m.switchTo(work);
    if (c.exact) {
        EXPECT_EQ(str(m.problem()), c.problem);
    } else {
        EXPECT_TRUE(str(m.problem()).starts_with(c.problem)) << str(m.problem());
    }
    EXPECT_EQ(str(m.notice()), "Earlier notice");
    EXPECT_FALSE(m.library().activeID);
    EXPECT_EQ(m.current(), currentBefore);
    // The noAppList row has edited the library by now, so this also shows that editLibrary()
    // schedules no save by itself.
    EXPECT_FALSE(m.hasPendingSave());
    EXPECT_EQ(restarts_->notes, 0);
    EXPECT_FALSE(m.busy());
}

INSTANTIATE_TEST_SUITE_P(AppModelSwitching, FailedSwitchTest, ::testing::ValuesIn(failedSwitches()),
                         [](const ::testing::TestParamInfo<FailedSwitch>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(AppModelSwitchingTest, SwitchClearsAnEarlierProblem) {
    model().setProblem(QStringLiteral("Earlier problem"));
    model().switchTo(work);
    EXPECT_FALSE(model().problem());
}

TEST_F(AppModelSwitchingTest, DockIsReadAgainTwoSecondsLater) {
    model().switchTo(work);
    // The Dock changes behind the model's back after the switch. The model notices at the second
    // reading, exactly 2000 ms after the switch: 1999 ms is still too early.
    preferences_->memory.domain = domainOf({"Safari"});
    clock_->advance(1999ms);
    EXPECT_EQ(model().current(), model().library().profile(work)->layout);
    clock_->advance(1ms);
    EXPECT_EQ(model().current(), layoutOf({"Safari"}));

    model().switchTo(home);
    preferences_->failReads = true;
    clock_->advance(2s);
    // A failed second reading empties the layout instead of leaving the old one to pass for
    // current.
    EXPECT_FALSE(model().current());
}

TEST_F(AppModelSwitchingTest, RestoreOriginalNeedsTheBackupAndConfirmation) {
    AppModel& m = model();
    // Without an original backup the request ends before the question is asked.
    m.restoreOriginalDock();
    EXPECT_TRUE(confirmer_->asked.empty());

    m.switchTo(work);
    // Taken after the switch, so the original is already among the files and the restore below
    // must add exactly one.
    const auto backupsBefore = backupFiles();
    confirmer_->answer = false;
    m.restoreOriginalDock();
    ASSERT_EQ(confirmer_->asked.size(), 1u);
    EXPECT_EQ(str(confirmer_->asked[0].title), "Restore your original Dock?");
    EXPECT_EQ(str(confirmer_->asked[0].message),
              "Quorvel puts back the Dock you had before its first switch: apps, folders, size, "
              "position and the rest. The Dock as it is now is backed up first, and your "
              "profiles stay as they are.");
    EXPECT_EQ(str(confirmer_->asked[0].button), "Restore");
    EXPECT_EQ(backupFiles(), backupsBefore);
    EXPECT_EQ(m.library().activeID, work);
    EXPECT_EQ(restarts_->notes, 1);

    confirmer_->answer = true;
    m.restoreOriginalDock();
    EXPECT_EQ(str(m.notice()), restoredSentence);
    EXPECT_FALSE(m.library().activeID);
    EXPECT_EQ(restarts_->notes, 2);
    // The whole preferences dictionary is compared, not just the layout, because a restore puts
    // back all the settings in the backup.
    EXPECT_EQ(preferences_->memory.domain, domainOf({"Finder", "Mail"}));
    EXPECT_EQ(m.current(), layoutOf({"Finder", "Mail"}));
    EXPECT_EQ(backupFiles().size(), backupsBefore.size() + 1);
    EXPECT_FALSE(m.busy());
}

TEST_F(AppModelSwitchingTest, RestoreOfABackupAsksWithItsDate) {
    AppModel& m = model();
    // Made before the switch, so this backup holds Finder and Mail. The switch adds the original
    // backup to the list, which is why the manual one is then looked up by its kind.
    m.backUpNow();
    m.switchTo(work);
    const auto backup = std::find_if(m.backups().begin(), m.backups().end(),
                                     [](auto& b) { return b.kind == DockBackup::Kind::manual; });
    ASSERT_NE(backup, m.backups().end());
    confirmer_->answer = false;
    m.restore(*backup);
    ASSERT_EQ(confirmer_->asked.size(), 1u);
    const std::string title = str(confirmer_->asked[0].title);
    // The date between these two parts depends on how it is formatted, so just the frame of the
    // sentence is checked.
    EXPECT_TRUE(title.starts_with("Restore the Dock from ")) << title;
    EXPECT_TRUE(title.ends_with("?")) << title;
    EXPECT_EQ(str(confirmer_->asked[0].message),
              "Your Dock goes back to how it was in this backup. The Dock as it is now is backed "
              "up first.");
    EXPECT_EQ(m.library().activeID, work);

    confirmer_->answer = true;
    m.restore(*backup);
    EXPECT_EQ(preferences_->memory.domain, domainOf({"Finder", "Mail"}));
    EXPECT_FALSE(m.library().activeID);
    EXPECT_EQ(restarts_->notes, 2);
}

TEST_F(AppModelSwitchingTest, FailedRestoreKeepsTheActiveProfile) {
    AppModel& m = model();
    m.switchTo(work);
    const DomainDictionary dock = preferences_->memory.domain;
    const std::vector<fs::path> backups = backupFiles();
    // Text, and arrays nested beyond any value behind markup a reader could end at once.
    for (const std::string& bytes : {std::string("not a property list"),
                                     MarkupTrick::all().front().propertyList(MarkupTrick::deep)}) {
        // Placed outside the backups folder, so the file itself doesn't count when the list of
        // backups is compared below.
        writeFile(dataFolder() / "bad.plist", bytes);
        DockBackup bad{dataFolder() / "bad.plist", DockBackup::Kind::manual,
                       DockBackup::distantPast};
        // Cleared so that a notice found afterwards could only come from the failed restore.
        m.setNotice(std::nullopt);
        m.restore(bad);
        EXPECT_EQ(str(m.problem()),
                  "Quorvel couldn’t change the Dock: The data couldn't be read because it isn't "
                  "in the correct format.");
        EXPECT_EQ(m.library().activeID, work);
        EXPECT_EQ(restarts_->notes, 1);
        EXPECT_EQ(preferences_->memory.domain, dock);
        // The bad file is found out before the usual backup of the present Dock is made, so a
        // failed restore leaves no extra file behind.
        EXPECT_EQ(backupFiles(), backups);
        EXPECT_FALSE(m.notice());
        EXPECT_FALSE(m.busy());
    }

    fs::remove(backupsFolder() / "Original Dock.plist");
    // Calls the restore directly, past the question and the check for a backup in
    // restoreOriginalDock(), so that the switcher's own error reaches the problem text.
    m.runRestore([](Quorveler& q) { return q.restoreOriginal(); });
    EXPECT_EQ(str(m.problem()),
              "There’s no original Dock to restore yet. Quorvel backs it up the first time it "
              "switches.");
}

TEST_F(AppModelSwitchingTest, BackUpNowTwiceInOneSecondGivesTwoFiles) {
    AppModel& m = model();
    // The clock isn't moved between the two calls, so both backups would get the same name from
    // their time.
    m.backUpNow();
    const std::string first = str(m.notice());
    m.backUpNow();
    const std::string second = str(m.notice());
    const std::string prefix = "Your Dock was backed up as “";
    ASSERT_TRUE(first.starts_with(prefix + "Dock backup ")) << first;
    // Cuts the file name out of the notice. The 4 bytes at the end are the closing quote, three
    // bytes in UTF-8, and the full stop.
    const std::string plain = first.substr(prefix.size(), first.size() - prefix.size() - 4);
    ASSERT_TRUE(plain.ends_with(".plist")) << plain;
    // Drops the 6 characters of ".plist" and puts the number before the extension: "X.plist"
    // becomes "X 2.plist".
    const std::string numbered = plain.substr(0, plain.size() - 6) + " 2.plist";
    EXPECT_EQ(second, prefix + numbered + "”.");
    // The numbered file comes first because a space sorts before a full stop.
    EXPECT_EQ(backupFiles(), (std::vector<fs::path>{numbered, plain}));
    EXPECT_EQ(m.backups().size(), 2u);
    EXPECT_EQ(restarts_->notes, 0);
    EXPECT_EQ(preferences_->memory.restarts(), 0);
}

TEST_F(AppModelSwitchingTest, FailedBackupSaysSoAndKeepsTheList) {
    writeFile(backupsFolder(), "not a folder");
    model().backUpNow();
    EXPECT_TRUE(str(model().problem()).starts_with("The backup couldn’t be saved: "))
        << str(model().problem());
    EXPECT_TRUE(model().backups().empty());
}

TEST_F(AppModelSwitchingTest, ShowInFinderRevealsTheFirstBackupOrOpensTheFolder) {
    // With no backup to point at, the folder is created if need be and opened.
    model().showBackupsInFinder();
    EXPECT_TRUE(fs::is_directory(backupsFolder()));
    EXPECT_EQ(viewer_->opened, QStringList{QString::fromStdString(backupsFolder().string())});

    model().backUpNow();
    model().switchTo(work);
    model().showBackupsInFinder();
    // Of the two files the original is revealed, although the manual backup was made earlier and
    // comes first by name.
    EXPECT_EQ(
        viewer_->revealed,
        QStringList{QString::fromStdString((backupsFolder() / "Original Dock.plist").string())});
}

// Backups that could only go where another user could reach them go nowhere: every switch, which
// backs the Dock up first, and every backup fails with one sentence, and the Dock stays as it is.
TEST_F(AppModelSwitchingTest, WithoutAPrivateBackupsFolderTheDockStaysAndTheProblemSaysWhy) {
    const fs::path shared = fs::path(temp_->path().toStdString()) / "tmp";
    // The fallback folder carries the user's number: for user 501 it is "quorvel-501".
    const fs::path own = shared / ("quorvel-" + std::to_string(::getuid()));
    fs::create_directories(own);
    // Open to everyone, which is what the shelf refuses. The model can still be built and loaded
    // on it; the refusal comes when the folder is used.
    fs::permissions(own, fs::perms::all, fs::perm_options::replace);
    AppModel& m = modelBackingUpIn(shared);
    const Uuid profile = addProfile("Work", layoutOf({"Finder", "Mail", "Notes"}));
    const DomainDictionary dockBefore = preferences_->memory.domain;
    const std::string why = "Not a folder only this user can reach (“" + own.string() + "”).";

    m.switchTo(profile);
    EXPECT_EQ(str(m.problem()), "Quorvel couldn’t change the Dock: " + why);
    EXPECT_EQ(preferences_->memory.domain, dockBefore);
    EXPECT_EQ(preferences_->memory.restarts(), 0);
    EXPECT_FALSE(m.library().activeID);
    EXPECT_FALSE(m.busy());

    m.backUpNow();
    EXPECT_EQ(str(m.problem()), "The backup couldn’t be saved: " + why);
    EXPECT_FALSE(m.hasOriginalBackup());
    EXPECT_TRUE(m.backups().empty());
    m.showBackupsInFinder();
    EXPECT_TRUE(viewer_->opened.isEmpty());
    EXPECT_TRUE(viewer_->revealed.isEmpty());
    // Not even the inner "Quorvel Backups" folder was created in the refused place.
    EXPECT_TRUE(fs::is_empty(own));
}

// The same once the folder, the user's alone as the model started, is removed by a cleaner of the
// temporary folder: shown, it is made again the user's alone; taken by another user's folder open
// to all, with a backup of theirs in it, nothing is written there, shown, offered or restored.
TEST_F(AppModelSwitchingTest, ABackupsFolderInTheTemporaryFolderIsCheckedAtEveryUse) {
    const fs::path shared = fs::path(temp_->path().toStdString()) / "tmp";
    const fs::path own = shared / ("quorvel-" + std::to_string(::getuid()));
    const fs::path backups = own / "Quorvel Backups";
    fs::create_directories(shared);
    AppModel& m = modelBackingUpIn(shared);
    const Uuid profile = addProfile("Work", layoutOf({"Finder", "Mail", "Notes"}));

    // Takes the folder away after the model was built, so a check made once at the start would not
    // be enough.
    fs::remove_all(own);
    m.showBackupsInFinder();
    EXPECT_EQ(viewer_->opened, QStringList{QString::fromStdString(backups.string())});
    // Owner-only access, 0700. The status is read without following a link, so a link put in the
    // folder's place wouldn't pass for it.
    EXPECT_EQ(fs::symlink_status(backups).permissions(), fs::perms::owner_all);

    fs::remove_all(own);
    const fs::path planted = backups / "Dock backup 2099-01-01 at 00.00.00.plist";
    fs::create_directories(backups);
    // A genuine backup, written by another shelf under a name of the usual form, so it can't be
    // turned down for its content or its name; the folder's permissions are the reason.
    fs::copy_file(*BackupShelf(shared / "theirs").saveOriginal(domainOf({"Planted"})), planted);
    // Set explicitly because the permissions given at creation are narrowed by the process's
    // umask.
    fs::permissions(own, fs::perms::all);
    fs::permissions(backups, fs::perms::all);
    const DomainDictionary dockBefore = preferences_->memory.domain;
    const std::string why = "Not a folder only this user can reach (“" + own.string() + "”).";

    m.refreshBackups();
    EXPECT_TRUE(m.backups().empty());
    // Handed over directly, as a list read earlier might still offer it, so the restore has to
    // check the folder itself instead of relying on the empty list.
    m.restore(DockBackup{planted, DockBackup::Kind::manual, DockBackup::distantPast});
    EXPECT_EQ(str(m.problem()), "Quorvel couldn’t change the Dock: " + why);
    m.switchTo(profile);
    EXPECT_EQ(str(m.problem()), "Quorvel couldn’t change the Dock: " + why);
    m.backUpNow();
    EXPECT_EQ(str(m.problem()), "The backup couldn’t be saved: " + why);
    EXPECT_EQ(preferences_->memory.domain, dockBefore);
    EXPECT_EQ(preferences_->memory.restarts(), 0);
    m.showBackupsInFinder();
    // The one entry is from the first showing above; the refused folder added none.
    EXPECT_EQ(viewer_->opened.size(), 1);
    EXPECT_TRUE(viewer_->revealed.isEmpty());
    // Lists the folder's whole content: the planted file is alone, so neither the switch nor the
    // backup wrote next to it.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(backups), fs::directory_iterator()),
              std::vector<fs::path>{planted});
}

TEST_F(AppModelSwitchingTest, ShowProfilesFileRevealsItOrOpensItsFolder) {
    model().showProfilesFile();
    EXPECT_TRUE(fs::is_directory(dataFolder()));
    EXPECT_EQ(viewer_->opened, QStringList{QString::fromStdString(dataFolder().string())});
    // Writes the file at once, so the next request has something to reveal instead of just a
    // folder to open.
    model().saveNow();
    model().showProfilesFile();
    EXPECT_EQ(viewer_->revealed, QStringList{QString::fromStdString(libraryPath().string())});
}

TEST(AppModelMessageTest, EachErrorHasItsSentence) {
    // The status isn't part of the sentence: 255 here and 1 in the failure table give the same
    // text.
    EXPECT_EQ(str(AppModel::message(DockPreferencesError::restartFailed(255))),
              "The Dock settings were saved, but the Dock didn’t restart. Log out and back in to "
              "see them.");
    EXPECT_EQ(str(AppModel::message(DockPreferencesError::readBackDiffers())),
              "macOS didn’t accept the new Dock settings. If your organization manages this Mac, "
              "its Dock may be locked.");
    EXPECT_EQ(str(AppModel::message(QuorvelError(QuorvelError::Kind::noOriginal))),
              "There’s no original Dock to restore yet. Quorvel backs it up the first time it "
              "switches.");
    // Other exceptions keep their own text between the general opening and a full stop, so "Disk
    // full" ends as "Disk full."
    EXPECT_EQ(str(AppModel::message(std::runtime_error("Disk full"))),
              "Quorvel couldn’t change the Dock: Disk full.");
}

}  // namespace
}  // namespace quorvel::test

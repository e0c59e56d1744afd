/*
 * Exercises the backup store on real files: saving a whole domain under a dated name, writing the
 * original once, loading, listing and picking the folder. Most tests save through the fixture's
 * shelf and then look at the folder itself, so leftovers and replaced files show up as well as
 * return values. Names depend on the time zone and on what the folder already holds, so the zone
 * is fixed and the order of saves within a test matters. The last test runs one table of folder
 * states twice, once with the shelf made afterwards and once with a shelf made before the folder
 * was swapped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/Files.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/BackupShelf.h"
#include "tests/switching/SwitchingSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono;
using Kind = DockBackup::Kind;

// 2026-12-15 09:05:07 UTC
const system_clock::time_point noon =
    sys_days{year{2026} / December / 15} + hours(9) + minutes(5) + seconds(7) + milliseconds(250);

// File names carry local time, so the zone is fixed to UTC; otherwise the expected 09.05.07 would
// depend on the machine. The constructor body runs after the shelf member is built, which works
// because the zone is looked up at each save and not when the shelf is made.
class BackupShelfTest : public SwitchingTest {
protected:
    BackupShelfTest() { environment().set("TZ", "UTC"); }
    BackupShelf shelf{backupsFolder()};
};

TEST_F(BackupShelfTest, KindsHaveTheirTexts) {
    // Each kind has to survive the trip to text and back.
    for (Kind kind : {Kind::original, Kind::beforeRestore, Kind::manual}) {
        EXPECT_EQ(dockBackupKindFromString(toString(kind)), kind);
    }
    EXPECT_EQ(toString(Kind::beforeRestore), "beforeRestore");
    // The match is case-sensitive: "Manual" is no kind, while the text of Kind::manual is.
    EXPECT_EQ(dockBackupKindFromString("Manual"), std::nullopt);
}

TEST_F(BackupShelfTest, DatedNamesInLocalTimeWithNumbersWhenTaken) {
    // The quarter second in the time is dropped from the name. Saves within the same second
    // therefore collide and need a number, which starts at 2.
    EXPECT_EQ(shelf.save(sampleDomain(), Kind::manual, noon).filename(),
              "Dock backup 2026-12-15 at 09.05.07.plist");
    EXPECT_EQ(shelf.save(sampleDomain(), Kind::manual, noon).filename(),
              "Dock backup 2026-12-15 at 09.05.07 2.plist");
    EXPECT_EQ(shelf.save(sampleDomain(), Kind::manual, noon).filename(),
              "Dock backup 2026-12-15 at 09.05.07 3.plist");
    // The number belongs to the full name, not to the time: this prefix has not been used at
    // 09.05.07 yet, so no number is added although three manual backups share the second.
    EXPECT_EQ(shelf.save(sampleDomain(), Kind::beforeRestore, noon).filename(),
              "Dock before restore 2026-12-15 at 09.05.07.plist");
    // Only saveOriginal writes the original's name.
    EXPECT_EQ(shelf.save(sampleDomain(), Kind::original, noon).filename(),
              "Dock backup 2026-12-15 at 09.05.07 4.plist");

    // POSIX zone strings count westward, so "-2" lies ahead of UTC and 09:05:07 becomes 11:05:07.
    // The shelf is the same one as before, so a zone changed while the program runs must be picked
    // up.
    environment().set("TZ", "XST-2");  // two hours east of UTC
    // An empty domain is a valid backup. The new hour makes the name free again, hence no number.
    EXPECT_EQ(shelf.save({}, Kind::manual, noon).filename(),
              "Dock backup 2026-12-15 at 11.05.07.plist");
}

TEST_F(BackupShelfTest, ABackupIsAnXmlPropertyListOfTheWholeDomain) {
    fs::path file = shelf.save(sampleDomain(), Kind::manual, noon);
    EXPECT_EQ(file.parent_path(), backupsFolder());
    // Read as raw bytes, because load() alone could not tell an XML file from a binary one.
    std::vector<std::uint8_t> bytes = readBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<?xml");
    // The round trip compares the whole domain, including keys that a layout would not keep.
    EXPECT_EQ(shelf.load(file), sampleDomain());
    // Nothing else lies in the folder: the temporary file is gone.
    EXPECT_EQ(entries(backupsFolder()), std::vector<fs::path>{file.filename()});
}

TEST_F(BackupShelfTest, TheFolderIsCreatedWithItsParentsOnTheFirstWrite) {
    // None of "a", "b" and "Backups" exists yet, so making just the last folder would fail.
    BackupShelf deep(root() / "a" / "b" / "Backups");
    // Even an empty domain counts as the original once it is written, and hasOriginal() goes by
    // the file, not by its content.
    EXPECT_TRUE(deep.saveOriginal({}).has_value());
    EXPECT_TRUE(deep.hasOriginal());
}

TEST_F(BackupShelfTest, TheOriginalIsWrittenOnceAndNeverTouchedAgain) {
    EXPECT_FALSE(shelf.hasOriginal());
    // The returned path tells the caller that this call made the file; a later call returns
    // nothing.
    std::optional<fs::path> first = shelf.saveOriginal(sampleDomain());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, backupsFolder() / "Original Dock.plist");
    EXPECT_EQ(*first, shelf.originalURL());
    EXPECT_TRUE(shelf.hasOriginal());
    std::vector<std::uint8_t> before = readBytes(*first);

    // The content differs from the first save, so a second write would show in the bytes compared
    // below. Being too late is an ordinary result here, not an error.
    EXPECT_EQ(shelf.saveOriginal({{"tilesize", PlistValue::real(20)}}), std::nullopt);
    EXPECT_EQ(readBytes(*first), before);
}

TEST_F(BackupShelfTest, AnExistingNameIsNeverReplaced) {
    // A dangling link is no file for hasOriginal(), yet the name is taken.
    fs::create_directories(backupsFolder());
    // The check for an existing original follows the link and finds nothing, so saveOriginal()
    // goes on to write. What stops it is the last step, which must fail on a taken name instead of
    // renaming over it.
    fs::create_symlink(root() / "nowhere", shelf.originalURL());
    EXPECT_THROW(shelf.saveOriginal(sampleDomain()), fs::filesystem_error);
    // A plain rename would have replaced the link with the new file without any error.
    EXPECT_TRUE(fs::is_symlink(shelf.originalURL()));
    // The failed save also has to clear away its own temporary file, so the link is the sole
    // entry.
    EXPECT_EQ(entries(backupsFolder()), std::vector<fs::path>{"Original Dock.plist"});
}

TEST_F(BackupShelfTest, AFolderThatCannotBeMadeIsAnErrorAndNothingIsWritten) {
    writeText(root() / "file", "x");
    // Two ways to be blocked: the folder's own path is a regular file, or its parent is one.
    for (const fs::path& folder : {root() / "file", root() / "file" / "Backups"}) {
        SCOPED_TRACE(folder);
        BackupShelf blocked(folder);
        EXPECT_THROW(blocked.saveOriginal(sampleDomain()), fs::filesystem_error);
        EXPECT_THROW(blocked.save(sampleDomain(), Kind::manual, noon), fs::filesystem_error);
        // Asking for the original in an impossible folder answers no and does not throw, unlike
        // the two saves.
        EXPECT_FALSE(blocked.hasOriginal());
    }
    EXPECT_EQ(entries(root()), std::vector<fs::path>{"file"});
}

TEST_F(BackupShelfTest, LoadReportsFilesThatAreNoBackups) {
    writeText(root() / "text.plist", "not a property list");
    // Well-formed XML with an array at the root: it parses, but it is no dictionary and so no
    // domain.
    std::string arrayXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array/></plist>\n";
    writeText(root() / "array.plist", arrayXml);

    try {
        // Text that cannot be parsed and a property list of the wrong shape give different kinds
        // of error, so callers can tell them apart.
        shelf.load(root() / "text.plist");
        ADD_FAILURE() << "no error";
    } catch (const PlistError& error) {
        EXPECT_EQ(error.kind(), PlistError::Kind::parse);
    }
    try {
        shelf.load(root() / "array.plist");
        ADD_FAILURE() << "no error";
    } catch (const PlistError& error) {
        EXPECT_EQ(error.kind(), PlistError::Kind::readCorrupt);
    }
    // Trouble with the file itself, whether it is missing or a folder, comes as a filesystem error
    // and not as a PlistError.
    EXPECT_THROW(shelf.load(root() / "missing.plist"), fs::filesystem_error);
    EXPECT_THROW(shelf.load(root()), fs::filesystem_error);
    // A FIFO is refused at once, never waited on.
    ASSERT_EQ(::mkfifo((root() / "fifo.plist").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes. No one writes to this one,
    // so a plain open would hang the test.
    EXPECT_THROW(shelf.load(root() / "fifo.plist"), fs::filesystem_error);
}

TEST_F(BackupShelfTest, ListingAMissingFolderIsEmptyAndCreatesNothing) {
    // Listing before the first backup is a normal state, not an error, and looking must not create
    // the folder.
    EXPECT_TRUE(shelf.list().empty());
    EXPECT_FALSE(fs::exists(backupsFolder()));
}

TEST_F(BackupShelfTest, ListsPlistFilesWithKindsOriginalFirstThenNewestFirst) {
    // Each number is the file's date in seconds after a fixed base, so a larger one is newer; 0
    // stands for a file without a date. The two names that must not be listed get 99, which would
    // put them ahead of the other dated backups if they slipped in.
    const std::map<std::string, int> ages = {
        {"Original Dock.plist", 1},  // the oldest of all
        {"Dock backup 2026-01-02 at 10.00.00.plist", 50},
        {"Dock before restore 2026-01-03 at 10.00.00.plist", 60},
        {"Old.plist", 60},
        {"My before restore.plist", 40},
        {".hidden.plist", 30},
        {"notes.txt", 99},
        {"Shout.PLIST", 99},
        {"no date.plist", 0},
    };
    fs::create_directories(backupsFolder());
    // The content is no property list. Listing still works, because kinds and order come from
    // names and dates and the files are not parsed.
    for (const auto& [name, age] : ages) writeText(backupsFolder() / name, "x");
    // Replaces the real file dates, which a test cannot set to order. at() throws for a name
    // outside the table, so an unexpected file would not pass unnoticed.
    auto dates = [&](const fs::path& file) -> std::optional<DockBackup::Time> {
        int age = ages.at(file.filename().string());
        if (age == 0) return std::nullopt;
        return DockBackup::Time(seconds(1'700'000'000 + age));
    };
    BackupShelf dated(backupsFolder(), dates);

    std::vector<DockBackup> listed = dated.list();
    std::vector<std::pair<std::string, Kind>> got;
    for (const DockBackup& backup : listed) {
        got.emplace_back(backup.url.filename().string(), backup.kind);
        EXPECT_EQ(backup.url.parent_path(), backupsFolder());
        EXPECT_EQ(backup.id(), backup.url);
    }
    // The original leads although its date is the oldest. The rest run 60, 60, 50, 40, 30,
    // undated; at 60 "Old" precedes "Dock before restore" because names descend. "My before
    // restore" is manual, since the kind depends on how the name begins and not on words inside
    // it. The ending must be lower-case ".plist", and a leading dot does not hide a file.
    const std::vector<std::pair<std::string, Kind>> expected = {
        {"Original Dock.plist", Kind::original},
        {"Old.plist", Kind::manual},  // equal dates: name descending
        {"Dock before restore 2026-01-03 at 10.00.00.plist", Kind::beforeRestore},
        {"Dock backup 2026-01-02 at 10.00.00.plist", Kind::manual},
        {"My before restore.plist", Kind::manual},
        {".hidden.plist", Kind::manual},
        {"no date.plist", Kind::manual},  // undated: the distant past, last
    };
    EXPECT_EQ(got, expected);
    // A missing date is replaced by the distant past, so callers get a date for this entry too.
    EXPECT_EQ(listed.back().date, DockBackup::distantPast);
    EXPECT_EQ(listed.front().date, DockBackup::Time(seconds(1'700'000'001)));
}

TEST_F(BackupShelfTest, RealFileDatesAreRecent) {
    fs::path file = shelf.save({}, Kind::manual, noon);
    // This is the date source the shelf uses when none is passed in, as the last line of the test
    // confirms.
    std::optional<DockBackup::Time> date = BackupShelf::birthOrModification(file);
    ASSERT_TRUE(date.has_value());
    // The date must be near the real clock, not near the time passed to save(), which goes into
    // the name alone. A minute leaves room for slow machines and coarse file times.
    EXPECT_LT(abs(floor<seconds>(system_clock::now()) - floor<seconds>(*date)), seconds(60));
    // A file that has vanished yields no date instead of an exception.
    EXPECT_EQ(BackupShelf::birthOrModification(root() / "missing"), std::nullopt);
    ASSERT_EQ(shelf.list().size(), 1u);
    EXPECT_EQ(shelf.list().front().date, *date);
}

TEST_F(BackupShelfTest, InApplicationSupportIsTheDataFolder) {
    BackupShelf data = BackupShelf::inApplicationSupport("Quorvel");
    EXPECT_EQ(data.folder(), root() / "data" / "Quorvel" / "Backups");
    // The data folder itself is made at once, to find out whether it can be had. The program's own
    // folder below it waits for the first write.
    EXPECT_TRUE(fs::is_directory(root() / "data"));
    EXPECT_FALSE(fs::exists(root() / "data" / "Quorvel"));

    // An empty or relative value is treated as unset, so the path falls back to the home folder
    // and does not depend on the working folder.
    for (const char* unusable : {"", "relative/data"}) {
        environment().set("XDG_DATA_HOME", unusable);
        EXPECT_EQ(BackupShelf::inApplicationSupport("Quorvel").folder(),
                  root() / "home" / ".local" / "share" / "Quorvel" / "Backups");
    }
    environment().unset("XDG_DATA_HOME");
    EXPECT_EQ(BackupShelf::inApplicationSupport("Q").folder(),
              root() / "home" / ".local" / "share" / "Q" / "Backups");

    writeText(root() / "file", "x");
    // An absolute path below a regular file cannot be created. This is reported and not answered
    // with the home folder, which leaves the caller to choose another place.
    environment().set("XDG_DATA_HOME", (root() / "file" / "data").string());
    EXPECT_THROW(BackupShelf::inApplicationSupport("Quorvel"), fs::filesystem_error);
}

// Every name below `folder` with its kind and mode, links not followed.
std::string treeOf(const fs::path& folder) {
    // Two equal texts mean that no entry was added, removed, retyped, given another mode or handed
    // to another owner. File contents and link targets are not part of it.
    std::string tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a link itself, so a link swapped for a folder changes the text.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        tree += fs::relative(entry.path(), folder).string() + " " + std::to_string(info.st_mode) +
                " " + std::to_string(info.st_uid) + "\n";
    }
    return tree;
}

// Where the backups go when the data folder cannot be had: the user's own folder in the shared
// temporary folder, whose place another user may have prepared first, or take after a cleaner of
// the temporary folder removed it while the program ran. A restore writes a backup into the
// Dock, so the backups must be the user's alone, or there are none.
TEST_F(BackupShelfTest, InTheTemporaryFolderOnlyAFolderOfTheUsersAloneTakesBackups) {
    // The user's number is part of the name, so users sharing one temporary folder get separate
    // places.
    const std::string own = "quorvel-" + std::to_string(::getuid());
    const std::string planted = "Dock backup 2099-01-01 at 00.00.00.plist";
    const auto folderAt = [](const fs::path& path, mode_t mode, uid_t owner = ::getuid()) {
        // The umask trims the mode of new folders, so it is set again by chmod. That reaches the
        // last folder of the path alone; where a case depends on a parent's mode, it sets that one
        // separately.
        fs::create_directories(path);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
    };
    const struct Case {
        const char* name;
        std::function<void(const fs::path& shared, const fs::path& own)> arrange;
        // Empty where the folder is accepted.
        std::optional<std::string> refused;  // the folder named, relative to the shared folder
        bool needsRoot = false;
    } cases[] = {
        {"nothing there", [](const fs::path&, const fs::path&) {}, std::nullopt},
        {"the user's folder", [&](const fs::path&, const fs::path& o) { folderAt(o, 0700); },
         std::nullopt},
        {"the user's folder, readable by others",
         [&](const fs::path&, const fs::path& o) { folderAt(o, 0755); }, std::nullopt},
        {"the backups folder there, readable by others",
         [&](const fs::path&, const fs::path& o) {
             // Both levels belong to the user and no one else can write to them, so they are
             // accepted as found.
             folderAt(o, 0700);
             folderAt(o / "Quorvel Backups", 0755);
         },
         std::nullopt},
        {"a link to a folder of the user's, holding a planted backup",
         [&](const fs::path& shared, const fs::path& o) {
             // The target would pass every test on its own, being owned by the user with mode
             // 0700. The link in its path is the sole ground for refusal.
             folderAt(shared / "elsewhere" / "Quorvel Backups", 0700);
             ::chmod((shared / "elsewhere").c_str(), 0700);
             writeText(shared / "elsewhere" / "Quorvel Backups" / planted, "planted");
             fs::create_directory_symlink(shared / "elsewhere", o);
         },
         own},
        {"a folder writable by everyone, holding a planted backup",
         [&](const fs::path&, const fs::path& o) {
             folderAt(o / "Quorvel Backups", 0777);
             ::chmod(o.c_str(), 0777);
             writeText(o / "Quorvel Backups" / planted, "planted");
         },
         own},
        {"a folder the group may write to, holding a planted original",
         [&](const fs::path&, const fs::path& o) {
             // 0775 keeps others from writing but not the group, which is enough to refuse.
             folderAt(o / "Quorvel Backups", 0775);
             ::chmod(o.c_str(), 0775);
             writeText(o / "Quorvel Backups" / "Original Dock.plist", "planted");
         },
         own},
        {"the backups folder a link, holding a planted backup",
         [&](const fs::path& shared, const fs::path& o) {
             // The outer folder is fine here, so the error has to name the inner one.
             folderAt(o, 0700);
             folderAt(shared / "elsewhere", 0700);
             writeText(shared / "elsewhere" / planted, "planted");
             fs::create_directory_symlink(shared / "elsewhere", o / "Quorvel Backups");
         },
         own + "/Quorvel Backups"},
        {"the backups folder writable by everyone, holding a planted backup",
         [&](const fs::path&, const fs::path& o) {
             folderAt(o, 0700);
             folderAt(o / "Quorvel Backups", 0777);
             writeText(o / "Quorvel Backups" / planted, "planted");
         },
         own + "/Quorvel Backups"},
        {"another user's folder",
         [&](const fs::path&, const fs::path& o) { folderAt(o, 0755, 65534); }, own, true},
    };
    // As most users have it, so that a folder made without care would be open to others.
    struct UsualUmask {
        // Under 022 a folder made with the default 0777 ends up as 0755. The mode check for 0700
        // below thus fails unless the code asks for a private folder explicitly. The old value
        // returns when the test ends, as the umask belongs to the whole process.
        mode_t before = ::umask(022);
        ~UsualUmask() { ::umask(before); }
    } usualUmask;
    for (const Case& c : cases) {
        // Only root can give a folder to another user.
        if (c.needsRoot && ::getuid() != 0) continue;
        // The second round checks that a shelf does not rely on what it found when it was made.
        for (const bool whileRunning : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (whileRunning ? ", after the shelf was made" : ""));
            TempFolder shared;
            TempFolder working;
            ::chmod(shared.path().c_str(), 01777);
            EnvironmentGuard temporary;
            temporary.set("TMPDIR", shared.path().string());
            std::optional<BackupShelf> made;
            if (whileRunning) {
                // Made and used on a place of the user's alone, then a cleaner removes it.
                made = BackupShelf::inTemporaryFolder("Quorvel Backups");
                ASSERT_TRUE(made->saveOriginal(sampleDomain()));
                // Leaves the name free while the shelf still holds the path, so the arrangement
                // below takes its place.
                fs::remove_all(shared / own);
            }
            c.arrange(shared.path(), shared / own);
            const std::string before = treeOf(shared.path());

            // In the second round this is a copy of the shelf made before the arrangement; in the
            // first round the folder is judged right here.
            BackupShelf fallback =
                whileRunning ? *made : BackupShelf::inTemporaryFolder("Quorvel Backups");
            if (!c.refused) {
                EXPECT_EQ(fallback.folder(), shared / own / "Quorvel Backups");
                ASSERT_TRUE(fallback.saveOriginal(sampleDomain()));
                fallback.save(sampleDomain(), Kind::manual, noon);
                struct stat info {};
                // Checked after the writes. A folder that began as 0755 has to end as 0700 too, so
                // being accepted includes being tightened.
                ASSERT_EQ(::lstat(fallback.folder().c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, 0700u);
                EXPECT_EQ(info.st_uid, ::getuid());
                EXPECT_TRUE(files::isPrivateFolder(shared / own));
                // The original and the manual backup saved just above.
                EXPECT_EQ(fallback.list().size(), 2u);
                continue;
            }
            // A shelf refused when made has an empty folder path; one made earlier keeps its path
            // and refuses on use.
            EXPECT_EQ(fallback.folder().empty(), !whileRunning);
            // Nothing is written, here or relative to the working folder, what was there stays,
            // and nothing planted is offered.
            const fs::path workingBefore = fs::current_path();
            // An empty folder path joined with a file name is relative, so a careless save would
            // land in the working folder. An empty one is put there to make that visible.
            fs::current_path(working.path());
            // True for one outcome alone: a filesystem error with the private-folder code that
            // names the expected folder. Returning normally, or throwing anything else, counts as
            // no refusal.
            const auto refusal = [&](const std::function<void()>& call) {
                try {
                    call();
                } catch (const fs::filesystem_error& error) {
                    return error.code() == files::notPrivateFolder() &&
                           error.path1() == shared / *c.refused;
                } catch (...) {
                }
                return false;
            };
            EXPECT_TRUE(refusal([&] { fallback.saveOriginal(sampleDomain()); }));
            EXPECT_TRUE(refusal([&] { fallback.save(sampleDomain(), Kind::manual, noon); }));
            EXPECT_TRUE(
                refusal([&] { fallback.load(shared / own / "Quorvel Backups" / planted); }));
            // Saves and loads throw, while questions answer as if there were no backups, so a
            // display can go on working.
            EXPECT_FALSE(fallback.hasOriginal());
            EXPECT_TRUE(fallback.list().empty());
            EXPECT_EQ(fallback.shownFolder(), std::nullopt);
            // Cleaning up deletes files, so it too must keep out of a refused folder; the snapshot
            // below would show a loss.
            fallback.removeStaleTemporaries();
            // Moves back before the temporary working folder goes out of scope.
            fs::current_path(workingBefore);
            EXPECT_TRUE(fs::is_empty(working.path()));
            EXPECT_EQ(treeOf(shared.path()), before);
        }
    }
}

}  // namespace
}  // namespace quorvel::test

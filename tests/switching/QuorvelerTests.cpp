/*
 * Exercises switching the Dock to a layout, restoring a backup and backing up on demand. A switch
 * checks the layout, saves the original if there is none yet, writes the new keys and then
 * restarts the Dock; a restore reads the chosen file first and saves the current state before
 * writing. Most tests run against preferences in memory and check the recorded writes and events,
 * because the order of steps is what keeps a failure from losing data. The last group uses the
 * file store and a harmless restart program, and checks the domain file itself.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/dock/DockKey.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/DockPreferencesError.h"
#include "core/switching/FilePreferencesStore.h"
#include "core/switching/QuorvelError.h"
#include "core/switching/Quorveler.h"
#include "core/switching/SystemDockPreferences.h"
#include "platform/fake/MemoryDockPreferences.h"
#include "tests/support/MarkupTrick.h"
#include "tests/switching/SwitchingSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono;
using Event = MemoryDockPreferences::Event;

// The switchers get this as their clock, so backup names are known in advance: "2026-03-01 at
// 08.00.00".
const system_clock::time_point fixedNow = sys_days{year{2026} / March / 1} + hours(8);

// A profile's layout: lacks "largesize" and "show-recents".
DockLayout profileLayout() {
    // The two absent keys are part of the sample domain, so a switch has something to remove.
    DomainDictionary values = {
        {"persistent-apps", PlistValue::array({fileTile("Safari", "/Applications/Safari.app"),
                                               fileTile("Mail", "/Applications/Mail.app")})},
        {"persistent-others", PlistValue::array({})},
        {"tilesize", PlistValue::real(36)},
        {"magnification", PlistValue::boolean(false)},
        {"orientation", PlistValue::string("left")},
        {"autohide", PlistValue::boolean(true)},
    };
    DockLayout layout;
    layout.values = values;
    return layout;
}

// Files exist only where listed; apps are found by bundle identifier where listed.
class ListedFiles final : public FileLocator {
public:
    ListedFiles(std::set<std::string> paths, std::map<std::string, std::string> apps)
        : paths_(std::move(paths)), apps_(std::move(apps)) {}
    // Compares standardised paths, so the listed paths must be written in that form.
    bool fileExists(const Url& url) const override {
        return paths_.contains(url.standardizedPath());
    }
    // Finds nothing for an unlisted identifier, which is how a tile ends up left out rather than
    // moved.
    std::optional<Url> appURL(const std::string& bundleID) const override {
        auto found = apps_.find(bundleID);
        if (found == apps_.end()) return std::nullopt;
        return Url::fromFilePath(found->second, true);
    }

private:
    std::set<std::string> paths_;
    std::map<std::string, std::string> apps_;
};

// Members are built in the order they are declared: the recorder wraps the memory, and the
// switcher takes the recorder and the shelf. Tests look at the writes through the recorder and at
// events and state through the memory.
class QuorvelerTest : public SwitchingTest {
protected:
    QuorvelerTest() { environment().set("TZ", "UTC"); }

    std::shared_ptr<MemoryDockPreferences> memory =
        std::make_shared<MemoryDockPreferences>(sampleDomain());
    std::shared_ptr<RecordingPreferences> recording =
        std::make_shared<RecordingPreferences>(memory);
    BackupShelf shelf{backupsFolder()};
    Quorveler switcher{recording, shelf, std::make_shared<EverythingExists>(),
                       [] { return fixedNow; }};

    // Same shelf and clock, but on the file store. The default restart program does nothing and
    // succeeds; another path lets a test make the restart fail.
    Quorveler systemSwitcher(const std::string& restart = "/bin/true") {
        auto store = std::make_shared<FilePreferencesStore>(preferencesFolder());
        return Quorveler(std::make_shared<SystemDockPreferences>(store, restart), shelf,
                         std::make_shared<EverythingExists>(), [] { return fixedNow; });
    }
    DomainDictionary fileDomain() { return PlistCoding::domain(readBytes(dockFile())); }
};

TEST_F(QuorvelerTest, CurrentLayoutIsTheKeptKeysOfTheDomain) {
    // The domain holds more keys than a layout keeps, so both sides go through the same selection.
    EXPECT_EQ(switcher.currentLayout(), DockLayout(sampleDomain()));
    EXPECT_FALSE(switcher.currentLayout().values.contains("wvous-tl-corner"));
    // The same object each time, not a fresh copy.
    EXPECT_EQ(&switcher.backups(), &switcher.backups());
    EXPECT_EQ(switcher.backups().folder(), backupsFolder());
}

TEST_F(QuorvelerTest, ALayoutWithoutAnAppListIsRefusedBeforeAnythingIsRead) {
    // Two ways to have no app list: the key is absent, or its value is no array.
    DockLayout missing;
    missing.values = {{"tilesize", PlistValue::real(36)}};
    DockLayout text;
    text.values = {{"persistent-apps", PlistValue::string("Safari")}};
    for (const DockLayout& layout : {missing, text}) {
        try {
            switcher.apply(layout);
            ADD_FAILURE() << "no error";
        } catch (const QuorvelError& error) {
            EXPECT_EQ(error.kind(), QuorvelError::Kind::noApps);
        }
    }
    // Not even a read took place, and no backup folder was made, so a refused layout leaves no
    // trace.
    EXPECT_TRUE(memory->events().empty());
    EXPECT_FALSE(fs::exists(backupsFolder()));
}

TEST_F(QuorvelerTest, AnEmptyAppListIsWritten) {
    DockLayout empty;
    // An empty array is a deliberate choice of no apps and is accepted, unlike a missing list.
    empty.values = {{"persistent-apps", PlistValue::array({})}};
    switcher.apply(empty);
    EXPECT_EQ(memory->domain.at("persistent-apps"), PlistValue::array({}));
}

TEST_F(QuorvelerTest, TheFirstSwitchBacksUpTheWholeDomainAndTheSecondLeavesIt) {
    Quorveler::Outcome first = switcher.apply(profileLayout());
    EXPECT_EQ(first.originalBackup, backupsFolder() / "Original Dock.plist");
    EXPECT_TRUE(first.skipped.empty());
    EXPECT_TRUE(first.moved.empty());
    // The original has to be complete, because restoring removes keys that a backup lacks.
    EXPECT_EQ(shelf.load(shelf.originalURL()), sampleDomain());  // every key, not only the eight
    std::vector<std::uint8_t> original = readBytes(shelf.originalURL());

    // A different layout, so the second switch has something new to write and could spoil the
    // original if it saved again.
    DockLayout other = profileLayout();
    other.values.edit()["tilesize"] = PlistValue::real(64);
    Quorveler::Outcome second = switcher.apply(other);
    // A default outcome: no original was made this time, and no tile was left out or moved.
    EXPECT_EQ(second, Quorveler::Outcome{});
    EXPECT_EQ(readBytes(shelf.originalURL()), original);
    EXPECT_EQ(entries(backupsFolder()), std::vector<fs::path>{"Original Dock.plist"});
    // Once the original is there, a switch has no use for the domain before writing.
    EXPECT_EQ(memory->events(), (std::vector<Event>{Event::read, Event::write, Event::restart,
                                                    Event::write, Event::restart}));
}

TEST_F(QuorvelerTest, ASwitchRemovesTheKeptKeysTheLayoutLacksAndKeepsTheOthers) {
    switcher.apply(profileLayout());
    ASSERT_EQ(recording->writes.size(), 1u);
    // The layout's values are handed on unchanged, as every file counts as existing here.
    EXPECT_EQ(recording->writes[0].set, profileLayout().values);
    // Kept keys that are in the domain but not in the layout. Left alone, they would mix the old
    // look into the new one.
    EXPECT_EQ(recording->writes[0].remove, (std::vector<std::string>{"largesize", "show-recents"}));

    // Builds the result by hand: the old domain, less the removed keys, with the layout's values
    // on top.
    DomainDictionary expected = sampleDomain();
    expected.erase("largesize");
    expected.erase("show-recents");
    for (const auto& [key, value] : profileLayout().values) expected.insert_or_assign(key, value);
    EXPECT_EQ(memory->domain, expected);
    EXPECT_EQ(memory->domain.at("wvous-tl-corner"), PlistValue::integer(2));
}

TEST_F(QuorvelerTest, TheOutcomeListsLeftOutAndMovedTiles) {
    DockLayout layout = profileLayout();
    // One tile for each fate: present at its path, gone for good, and found elsewhere by its
    // bundle identifier.
    layout.values.edit()["persistent-apps"] = PlistValue::array({
        fileTile("Here", "/Applications/Here.app"),
        fileTile("Gone", "/Applications/Gone.app"),
        fileTile("Moved", "/Applications/Moved.app", "com.example.moved"),
    });
    auto locator = std::make_shared<ListedFiles>(
        std::set<std::string>{"/Applications/Here.app", "/Apps/Moved.app"},
        std::map<std::string, std::string>{{"com.example.moved", "/Apps/Moved.app"}});
    Quorveler located(recording, shelf, locator, [] { return fixedNow; });

    Quorveler::Outcome outcome = located.apply(layout);
    ASSERT_EQ(outcome.skipped.size(), 1u);
    EXPECT_EQ(outcome.skipped[0].label, "Gone");
    // Indexes count from zero in the layout as it was given.
    EXPECT_EQ(outcome.skipped[0].index, 1);
    ASSERT_EQ(outcome.moved.size(), 1u);
    EXPECT_EQ(outcome.moved[0].label, "Moved");
    // Still 2, although leaving out "Gone" puts this tile at position 1 in the written list.
    EXPECT_EQ(outcome.moved[0].index, 2);
    const PlistValue::Array& written = *memory->domain.at("persistent-apps").arrayValue();
    // Three tiles less the one left out; the moved one is written.
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(QuorvelerTest, AFailedWriteStillLeavesTheOriginalAndDoesNotRestart) {
    memory->failWrites = true;
    try {
        switcher.apply(profileLayout());
        ADD_FAILURE() << "no error";
    } catch (const DockPreferencesError& error) {
        EXPECT_EQ(error, DockPreferencesError::notSaved());
    }
    // The original is saved before the write, so a failed write cannot cost the user their old
    // setup.
    EXPECT_TRUE(shelf.hasOriginal());
    // A restart after a failed write would disturb the Dock for nothing.
    EXPECT_EQ(memory->restarts(), 0);
}

TEST_F(QuorvelerTest, ARestoreRemovesWhatTheBackupLacksAndReturnsTheBeforeRestoreBackup) {
    // Lacks two keys that the current domain has and changes one, so the restore must both remove
    // and overwrite.
    DomainDictionary backup = sampleDomain();
    backup.erase("wvous-tl-modifier");
    backup.erase("loc");
    backup["tilesize"] = PlistValue::real(30);
    // Lies outside the backups folder: any readable backup file can be restored, not just a listed
    // one.
    fs::path file = root() / "chosen.plist";
    writeBytes(file, PlistCoding::xmlData(backup));

    fs::path before = switcher.restore(file);
    EXPECT_EQ(before, backupsFolder() / "Dock before restore 2026-03-01 at 08.00.00.plist");
    // The returned file holds the state from before the restore, so it is the way back.
    EXPECT_EQ(shelf.load(before), sampleDomain());
    ASSERT_EQ(recording->writes.size(), 1u);
    EXPECT_EQ(recording->writes[0].set, backup);
    // The domain's keys that the backup lacks. A restore covers the whole domain, so this includes
    // keys a switch would leave alone.
    EXPECT_EQ(recording->writes[0].remove, (std::vector<std::string>{"loc", "wvous-tl-modifier"}));
    EXPECT_EQ(memory->domain, backup);
    // One read serves both the backup and the list of keys to remove, so the two cannot disagree.
    EXPECT_EQ(memory->events(), (std::vector<Event>{Event::read, Event::write, Event::restart}));
}

TEST_F(QuorvelerTest, ARestoreOfAFileThatIsNoBackupFailsBeforeTheDockIsRead) {
    writeText(root() / "text.plist", "no property list");
    writeText(
        root() / "array.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array/></plist>\n");
    // Nested deeper than a value may be, which has to fail as cleanly as plain text does.
    writeText(root() / "deep.plist", MarkupTrick::all().front().propertyList(MarkupTrick::deep));
    for (const char* name : {"text.plist", "array.plist", "deep.plist", "missing.plist"}) {
        SCOPED_TRACE(name);
        // The type of error varies with the file, a missing one differing from an unreadable one,
        // so any exception will do.
        EXPECT_ANY_THROW(switcher.restore(root() / name));
    }
    // The chosen file is read first, so a bad one costs neither a read of the Dock nor a needless
    // backup.
    EXPECT_TRUE(memory->events().empty());
    EXPECT_FALSE(fs::exists(backupsFolder()));
}

TEST_F(QuorvelerTest, AFailedRestoreWriteKeepsTheBeforeRestoreBackup) {
    fs::path file = root() / "chosen.plist";
    // A small but valid backup, so the failure comes from the write and not from reading the file.
    writeBytes(file, PlistCoding::xmlData({{"persistent-apps", PlistValue::array({})}}));
    memory->failWrites = true;
    EXPECT_THROW(switcher.restore(file), DockPreferencesError);
    // The backup was finished before the write was tried, and it stays although the restore
    // failed.
    EXPECT_EQ(entries(backupsFolder()),
              std::vector<fs::path>{"Dock before restore 2026-03-01 at 08.00.00.plist"});
    EXPECT_EQ(memory->restarts(), 0);
}

TEST_F(QuorvelerTest, RestoringTheOriginalNeedsOne) {
    try {
        switcher.restoreOriginal();
        ADD_FAILURE() << "no error";
    } catch (const QuorvelError& error) {
        EXPECT_EQ(error.kind(), QuorvelError::Kind::noOriginal);
    }
    // Without an original the call stops before it reads or saves anything.
    EXPECT_TRUE(memory->events().empty());
    EXPECT_FALSE(fs::exists(backupsFolder()));

    switcher.apply(profileLayout());
    fs::path before = switcher.restoreOriginal();
    // The keys the switch removed are back as well, so the round trip is exact.
    EXPECT_EQ(memory->domain, sampleDomain());
    // The backup made on the way shows the switched layout, whose Dock sits on the left.
    EXPECT_EQ(shelf.load(before).at("orientation"), PlistValue::string("left"));
}

TEST_F(QuorvelerTest, BackUpNowSavesTheWholeDomainAsAManualBackup) {
    fs::path first = switcher.backUpNow();
    // The clock stands still, so the second name collides and gets a number.
    fs::path second = switcher.backUpNow();
    EXPECT_EQ(first.filename(), "Dock backup 2026-03-01 at 08.00.00.plist");
    EXPECT_EQ(second.filename(), "Dock backup 2026-03-01 at 08.00.00 2.plist");
    EXPECT_EQ(shelf.load(first), sampleDomain());
    // A backup on demand reads the domain and neither writes nor restarts.
    EXPECT_EQ(memory->events(), (std::vector<Event>{Event::read, Event::read}));
    std::vector<DockBackup> listed = shelf.list();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].kind, DockBackup::Kind::manual);
}

// Against the file store: the domain as a file in the preferences folder, read back with libplist.
TEST_F(QuorvelerTest, ASwitchEndToEndWritesTheLayoutIntoTheDomainFile) {
    // Starts as XML, so the check for the binary header below proves that the file was rewritten.
    writeBytes(dockFile(), PlistCoding::xmlData(sampleDomain()));
    Quorveler system = systemSwitcher();
    Quorveler::Outcome outcome = system.apply(profileLayout());
    EXPECT_EQ(outcome.originalBackup, shelf.originalURL());
    EXPECT_EQ(shelf.load(shelf.originalURL()), sampleDomain());

    std::vector<std::uint8_t> bytes = readBytes(dockFile());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()), &root);
    // Takes ownership right away, so the tree is freed even if an assertion ends the test early.
    // Nothing is freed if parsing gave null.
    std::unique_ptr<void, void (*)(plist_t)> node(root, plist_free);
    ASSERT_TRUE(node);
    // The item still belongs to the dictionary and must not be freed here; it is turned into a
    // value of our own, with nothing for an absent key.
    auto value = [&](const char* key) -> std::optional<PlistValue> {
        plist_t item = plist_dict_get_item(node.get(), key);
        if (!item) return std::nullopt;
        return PlistValue::fromPropertyList(item);
    };
    for (const auto& [key, expected] : profileLayout().values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(value(key.c_str()), expected);
    }
    EXPECT_EQ(value("largesize"), std::nullopt);
    EXPECT_EQ(value("show-recents"), std::nullopt);
    for (const char* other :
         {"wvous-tl-corner", "wvous-tl-modifier", "mod-count", "lastShowIndicatorTime", "loc"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(value(other), sampleDomain().at(other));
    }
    // Six keys of the layout and the five untouched ones checked above. The count rules out strays
    // that the single checks would miss.
    EXPECT_EQ(plist_dict_get_size(node.get()), 11u);
}

TEST_F(QuorvelerTest, ACorruptDockFileStopsEverySwitchBeforeABackup) {
    // This backup is valid, so the failing restore can be blamed on the Dock's own file.
    writeBytes(root() / "chosen.plist", PlistCoding::xmlData(sampleDomain()));
    // Text, and arrays nested beyond any value behind markup a reader could end at once.
    for (const std::string& damaged :
         {std::string("damaged"), MarkupTrick::all().front().propertyList(MarkupTrick::deep)}) {
        writeText(dockFile(), damaged);
        // A new switcher for each damaged file, so nothing loaded from the previous one is reused.
        Quorveler system = systemSwitcher();
        EXPECT_THROW(system.apply(profileLayout()), PreferencesError);
        EXPECT_THROW(system.restore(root() / "chosen.plist"), PreferencesError);
        EXPECT_THROW(system.backUpNow(), PreferencesError);
        EXPECT_THROW(system.currentLayout(), PreferencesError);
        // Not even the original was saved: a domain that cannot be read must not become a backup.
        EXPECT_FALSE(fs::exists(backupsFolder()));
        std::vector<std::uint8_t> bytes = readBytes(dockFile());
        // The damaged file stays byte for byte, so whatever can still be rescued from it is not
        // overwritten.
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == damaged);
        EXPECT_EQ(entries(preferencesFolder()), std::vector<fs::path>{"com.apple.dock.plist"});
    }
}

TEST_F(QuorvelerTest, ADomainHoldingANaNCanBeSwitchedAndRestored) {
    DomainDictionary domain = sampleDomain();
    // NaN is unequal to itself under ordinary comparison, so a check that reads values back and
    // compares them that way would reject a correct write.
    domain["lastShowIndicatorTime"] = PlistValue::real(std::numeric_limits<double>::quiet_NaN());
    writeBytes(dockFile(), PlistCoding::binaryData(domain));
    Quorveler system = systemSwitcher();

    system.apply(profileLayout());
    // The NaN has passed through the XML backup by now, so that form has to carry it too.
    EXPECT_NO_THROW(system.restoreOriginal());
    DomainDictionary restored = fileDomain();
    EXPECT_TRUE(std::isnan(*restored.at("lastShowIndicatorTime").ifReal()));
    // Taken out of both sides, so the last comparison covers the remaining keys without depending
    // on how NaN compares.
    restored.erase("lastShowIndicatorTime");
    domain.erase("lastShowIndicatorTime");
    EXPECT_EQ(restored, domain);
}

TEST_F(QuorvelerTest, AFailedRestartComesAfterTheVerifiedWrite) {
    fs::path three = root() / "three";
    // A restart program that fails with a known status, which must reappear in the error.
    writeText(three, "#!/bin/sh\nexit 3\n");
    // Without the execute permission the script could not be started, and the status 3 would never
    // be seen.
    fs::permissions(three, fs::perms::owner_all);
    writeBytes(dockFile(), PlistCoding::xmlData(sampleDomain()));
    Quorveler system = systemSwitcher(three);
    try {
        system.apply(profileLayout());
        ADD_FAILURE() << "no error";
    } catch (const DockPreferencesError& error) {
        EXPECT_EQ(error, DockPreferencesError::restartFailed(3));
    }
    // The new layout stays in the file: a failed restart is reported but does not undo the write.
    EXPECT_EQ(fileDomain().at("orientation"), PlistValue::string("left"));
}

}  // namespace
}  // namespace quorvel::test

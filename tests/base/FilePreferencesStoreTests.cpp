/*
 * Checks a preferences store that keeps a domain in a plist file. Edits enter through setMultiple,
 * show at once in keyList and copyMultiple, and reach the disk when synchronize merges them into
 * the file's present content and reloads it. The tests use libplist to put files in place behind
 * the store's back, then compare the store's answers with what is on disk. A loaded domain is
 * remembered, so several tests build a fresh store or synchronise before they look again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/FilePreferencesStore.h"
#include "tests/switching/SwitchingSupport.h"

namespace quorvel::test {
namespace {

using platform::FilePreferencesStore;
using platform::PlistNode;
using platform::PreferencesError;

const std::string domain = "com.apple.dock";

// plist_dict_set_item hands each value node over to the dictionary, so callers pass newly made
// nodes and must not free them or put them in a second dictionary.
PlistNode dictionaryOf(std::initializer_list<std::pair<const char*, plist_t>> members) {
    PlistNode node(plist_new_dict());
    for (const auto& [key, value] : members) plist_dict_set_item(node.get(), key, value);
    return node;
}

// Copies the bytes out because the buffer belongs to libplist and has to be released with its own
// free function.
std::vector<std::uint8_t> binaryOf(plist_t node) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    std::vector<std::uint8_t> result(bytes, bytes + length);
    plist_to_bin_free(bytes);
    return result;
}

std::vector<std::uint8_t> xmlOf(plist_t node) {
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &bytes, &length);
    std::vector<std::uint8_t> result(bytes, bytes + length);
    plist_to_xml_free(bytes);
    return result;
}

PlistNode parse(const std::vector<std::uint8_t>& bytes) {
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::uint32_t>(bytes.size()), &root);
    return PlistNode(root);
}

// Gives -1 for an absent key or a node that is not an integer. The tests store only small positive
// integers, so a missing value cannot pass for an expected one.
std::int64_t integerAt(plist_t dictionary, const char* key) {
    plist_t item = plist_dict_get_item(dictionary, key);
    if (!item || plist_get_node_type(item) != PLIST_UINT) return -1;
    std::uint64_t value = 0;
    plist_get_uint_val(item, &value);
    return static_cast<std::int64_t>(value);
}

class FilePreferencesStoreTest : public SwitchingTest {
protected:
    // Built while the fixture is constructed, before SetUp() runs, so preferencesFolder() has to
    // be usable as soon as the base class constructor is done.
    FilePreferencesStore store{preferencesFolder()};
};

TEST_F(FilePreferencesStoreTest, DefaultFolderFollowsTheOverrideThenTheHome) {
    EXPECT_EQ(FilePreferencesStore::defaultFolder(), preferencesFolder());
    ::unsetenv("QUORVEL_PREFERENCES_DIR");
    EXPECT_EQ(FilePreferencesStore::defaultFolder(), root() / "home" / "Library" / "Preferences");
}

TEST_F(FilePreferencesStoreTest, AnAbsentFileIsAnEmptyDomainAndCreatesNothing) {
    // With no file and no pending change there is nothing to write, so synchronize succeeds
    // without making even the folder.
    EXPECT_TRUE(store.synchronize(domain));
    EXPECT_TRUE(store.keyList(domain).empty());
    EXPECT_EQ(plist_dict_get_size(store.copyMultiple({"tilesize"}, domain).get()), 0u);
    EXPECT_FALSE(fs::exists(preferencesFolder()));
}

TEST_F(FilePreferencesStoreTest, ReadsBinaryAndXmlFiles) {
    PlistNode stored =
        dictionaryOf({{"tilesize", plist_new_uint(36)}, {"loc", plist_new_string("x")}});
    for (auto bytes : {binaryOf(stored.get()), xmlOf(stored.get())}) {
        writeBytes(dockFile(), bytes);
        // A new store for each format: one that had already loaded the binary file would answer
        // from memory and never parse the XML.
        FilePreferencesStore fresh(preferencesFolder());
        // The keys come back sorted, although tilesize was added before loc.
        EXPECT_EQ(fresh.keyList(domain), (std::vector<std::string>{"loc", "tilesize"}));
        PlistNode values = fresh.copyMultiple({"tilesize", "missing"}, domain);
        // A key that is not stored is left out of the result rather than given a placeholder, so
        // two requested keys yield one entry.
        EXPECT_EQ(plist_dict_get_size(values.get()), 1u);
        EXPECT_EQ(integerAt(values.get(), "tilesize"), 36);
    }
}

TEST_F(FilePreferencesStoreTest, AFileThatIsNoDictionaryIsAnErrorNotAnEmptyDomain) {
    PlistNode array(plist_new_array());
    // An empty file differs from an absent one: it is an error, not an empty domain. The array is
    // a valid plist, so a successful parse is not enough; the root must be a dictionary.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'}},
        {"empty file", {}},
        {"truncated binary", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2}},
        {"array root", binaryOf(array.get())},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(dockFile(), bytes);
        FilePreferencesStore fresh(preferencesFolder());
        try {
            fresh.synchronize(domain);
            ADD_FAILURE() << "no error";
        } catch (const PreferencesError& error) {
            EXPECT_EQ(error.kind(), PreferencesError::Kind::unreadable);
            EXPECT_NE(std::string(error.what()).find(dockFile().string()), std::string::npos);
        }
        // The failed load must not be remembered as an empty domain, so the next read throws as
        // well.
        EXPECT_THROW(fresh.keyList(domain), PreferencesError);
    }
}

TEST_F(FilePreferencesStoreTest, AFolderInPlaceOfTheFileIsAnError) {
    fs::create_directories(dockFile());
    EXPECT_THROW(store.synchronize(domain), PreferencesError);
}

TEST_F(FilePreferencesStoreTest, DomainNamesCannotLeaveTheFolder) {
    for (const std::string name : {"", ".", "..", "../com.apple.dock", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(store.synchronize(name), PreferencesError);
        PlistNode set = dictionaryOf({{"k", plist_new_bool(1)}});
        // The name is refused when the change is made, not later when it would be written.
        EXPECT_THROW(store.setMultiple(set.get(), {}, name), PreferencesError);
    }
    EXPECT_FALSE(fs::exists(preferencesFolder()));
}

TEST_F(FilePreferencesStoreTest, ChangesShowAtOnceAndLastOnlyOnceSynchronised) {
    PlistNode set = dictionaryOf({{"tilesize", plist_new_uint(50)}});
    store.setMultiple(set.get(), {}, domain);
    EXPECT_EQ(store.keyList(domain), std::vector<std::string>{"tilesize"});
    EXPECT_FALSE(fs::exists(dockFile()));

    ASSERT_TRUE(store.synchronize(domain));
    std::vector<std::uint8_t> bytes = readBytes(dockFile());
    // Stops the test before begin() + 8 could run past the end of a shorter file.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    EXPECT_EQ(integerAt(parse(bytes).get(), "tilesize"), 50);
    // Only the file itself: the temporary file was renamed, not left behind.
    EXPECT_EQ(entries(preferencesFolder()), std::vector<fs::path>{"com.apple.dock.plist"});
}

TEST_F(FilePreferencesStoreTest, AWrittenFileKeepsItsPermissionsAndANewOneIsTheUsersOwn) {
    PlistNode set = dictionaryOf({{"tilesize", plist_new_uint(50)}});
    store.setMultiple(set.get(), {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(fs::status(dockFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Widens the mode from 0600 to 0644, so the next write shows that the existing file's mode is
    // carried over and not reset to that of a new file.
    fs::permissions(dockFile(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
    store.setMultiple(set.get(), {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(fs::status(dockFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(FilePreferencesStoreTest, UnsavedChangesShowInTheKeysAndValues) {
    PlistNode stored = dictionaryOf(
        {{"zeta", plist_new_uint(1)}, {"alpha", plist_new_uint(2)}, {"mid", plist_new_uint(3)}});
    writeBytes(dockFile(), binaryOf(stored.get()));
    PlistNode set = dictionaryOf({{"beta", plist_new_uint(4)}, {"mid", plist_new_uint(30)}});
    // Nothing is synchronised here, so the answers combine the file with the pending edits: zeta
    // goes, beta is added, mid changes from 3 to 30 and alpha stays, which leaves three keys.
    store.setMultiple(set.get(), {"zeta"}, domain);
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"alpha", "beta", "mid"}));
    PlistNode values = store.copyMultiple({"alpha", "beta", "mid", "zeta"}, domain);
    EXPECT_EQ(plist_dict_get_size(values.get()), 3u);
    EXPECT_EQ(integerAt(values.get(), "mid"), 30);
}

TEST_F(FilePreferencesStoreTest, RemovalsComeBeforeSetsAndOtherKeysStay) {
    PlistNode stored = dictionaryOf(
        {{"a", plist_new_uint(1)}, {"b", plist_new_uint(2)}, {"c", plist_new_uint(3)}});
    writeBytes(dockFile(), xmlOf(stored.get()));
    PlistNode set = dictionaryOf({{"a", plist_new_uint(10)}, {"d", plist_new_uint(4)}});
    // Key a is both removed and set. Removing first leaves it at 10; the opposite order would lose
    // it. Removing a key that is not there does no harm.
    store.setMultiple(set.get(), {"a", "b", "absent"}, domain);
    ASSERT_TRUE(store.synchronize(domain));

    PlistNode read = parse(readBytes(dockFile()));
    EXPECT_EQ(plist_dict_get_size(read.get()), 3u);
    EXPECT_EQ(integerAt(read.get(), "a"), 10);
    EXPECT_EQ(integerAt(read.get(), "c"), 3);
    EXPECT_EQ(integerAt(read.get(), "d"), 4);
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(FilePreferencesStoreTest, SynchronisingKeepsWhatAnotherProgramWroteMeanwhile) {
    store.keyList(domain);  // loaded while the file is absent
    PlistNode other = dictionaryOf({{"wvous-tl-corner", plist_new_uint(2)}});
    writeBytes(dockFile(), binaryOf(other.get()));

    PlistNode set = dictionaryOf({{"tilesize", plist_new_uint(30)}});
    // The store still remembers an empty domain. Writing that state plus tilesize would wipe out
    // the corner setting, so synchronize has to apply the pending edits to the file as it is now.
    store.setMultiple(set.get(), {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"tilesize", "wvous-tl-corner"}));
}

TEST_F(FilePreferencesStoreTest, SynchronisingReloadsTheFile) {
    EXPECT_TRUE(store.keyList(domain).empty());
    PlistNode other = dictionaryOf({{"autohide", plist_new_bool(1)}});
    writeBytes(dockFile(), binaryOf(other.get()));
    EXPECT_TRUE(store.keyList(domain).empty());  // still the loaded state
    // Reloads even with no edit pending; it is this call that makes another program's change
    // visible to a store that has already loaded the domain.
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(store.keyList(domain), std::vector<std::string>{"autohide"});
}

TEST_F(FilePreferencesStoreTest, AFailedPersistReportsFalseAndDropsTheChanges) {
    // The preferences "folder" lies below a regular file: nothing is stored there, and nothing
    // can be.
    writeText(root() / "blocker", "x");
    FilePreferencesStore blocked(root() / "blocker" / "Preferences");
    PlistNode set = dictionaryOf({{"tilesize", plist_new_uint(50)}});
    blocked.setMultiple(set.get(), {}, domain);
    // A failed write is told by the return value, whereas an unreadable file throws. The edit is
    // not kept for another try, so a caller who still wants it must call setMultiple again.
    EXPECT_FALSE(blocked.synchronize(domain));
    EXPECT_TRUE(blocked.keyList(domain).empty());
    EXPECT_TRUE(blocked.synchronize(domain));  // nothing pending any more
}

}  // namespace
}  // namespace quorvel::test

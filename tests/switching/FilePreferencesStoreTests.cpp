/*
 * Exercises a preferences store that keeps each domain in a property list file and holds changes
 * in memory until they are synchronised. setMultiple() queues removals and sets, reads show them
 * at once, and synchronize() merges them into the file's current content and loads the result.
 * Tests that seed the file do so before the store first uses the domain, or write it later on
 * purpose to play another program. Whether a store has already loaded the domain therefore decides
 * what it sees.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "core/dock/BinaryPlist.h"
#include "core/dock/PlistCoding.h"
#include "core/switching/FilePreferencesStore.h"
#include "tests/switching/SwitchingSupport.h"

namespace quorvel::test {
namespace {

using V = PlistValue;

// The store puts ".plist" after this to get the file's name, as the folder listings below show.
const std::string domain = "com.apple.dock";

std::vector<std::uint8_t> binaryOf(const DomainDictionary& members) {
    return PlistCoding::binaryData(members);
}

std::vector<std::uint8_t> xmlOf(const DomainDictionary& members) {
    return PlistCoding::xmlData(members);
}

// Reads the binary form alone, so using it on a stored file also proves that the file was written
// as binary. Unlike a plain dictionary, the result carries the extras, the values outside the
// model.
PlistDomain parse(const std::vector<std::uint8_t>& bytes) {
    return BinaryPlist::readDomain(bytes);
}

// Gives -1 for an absent key and for a value of another type. No test stores -1, so both make a
// comparison fail instead of reading through a bad iterator.
std::int64_t integerAt(const DomainDictionary& members, const char* key) {
    auto found = members.find(key);
    if (found == members.end() || !found->second.ifInteger()) return -1;
    return *found->second.ifInteger();
}

std::int64_t integerAt(const PlistDomain& read, const char* key) {
    return integerAt(read.values, key);
}

// The store begins on a folder that does not exist; tests that need a file write it themselves.
class FilePreferencesStoreTest : public SwitchingTest {
protected:
    FilePreferencesStore store{preferencesFolder()};
};

TEST_F(FilePreferencesStoreTest, DefaultFolderFollowsTheOverrideThenTheHome) {
    EXPECT_EQ(FilePreferencesStore::defaultFolder(), preferencesFolder());
    // Without the override the path is built from the home folder.
    environment().unset("QUORVEL_PREFERENCES_DIR");
    EXPECT_EQ(FilePreferencesStore::defaultFolder(), root() / "home" / "Library" / "Preferences");
}

TEST_F(FilePreferencesStoreTest, AnAbsentFileIsAnEmptyDomainAndCreatesNothing) {
    // With no file and nothing queued, synchronising succeeds, so true does not mean that a file
    // exists.
    EXPECT_TRUE(store.synchronize(domain));
    EXPECT_TRUE(store.keyList(domain).empty());
    EXPECT_TRUE(store.copyMultiple({"tilesize"}, domain).empty());
    EXPECT_FALSE(fs::exists(preferencesFolder()));
}

TEST_F(FilePreferencesStoreTest, ReadsBinaryAndXmlFiles) {
    DomainDictionary stored{{"tilesize", V::integer(36)}, {"loc", V::string("x")}};
    for (auto bytes : {binaryOf(stored), xmlOf(stored)}) {
        writeBytes(dockFile(), bytes);
        // A store keeps what it has loaded, so a second format read through the first store would
        // not be seen.
        FilePreferencesStore fresh(preferencesFolder());
        // Keys come back sorted, whatever order they were given in.
        EXPECT_EQ(fresh.keyList(domain), (std::vector<std::string>{"loc", "tilesize"}));
        // A key that is not there is left out of the result; it is neither an error nor an empty
        // value.
        DomainDictionary values = fresh.copyMultiple({"tilesize", "missing"}, domain);
        EXPECT_EQ(values.size(), 1u);
        EXPECT_EQ(integerAt(values, "tilesize"), 36);
    }
}

TEST_F(FilePreferencesStoreTest, AFileThatIsNoDictionaryIsAnErrorNotAnEmptyDomain) {
    // The empty file matters most here: it exists, so it must not be confused with an absent one,
    // which is a valid empty domain.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'}},
        {"empty file", {}},
        {"truncated binary", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2}},
        {"array root",
         {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xA0, 8, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0,
          0,   0,   0,   0,   1,   0,   0,   0,   0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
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
            // The message has to name the file, so that a user can find the damaged one.
            EXPECT_NE(std::string(error.what()).find(dockFile().string()), std::string::npos);
        }
        // The failure is not remembered as an empty domain. If it were, the next change would be
        // saved without the keys the file held.
        EXPECT_THROW(fresh.keyList(domain), PreferencesError);
    }
}

TEST_F(FilePreferencesStoreTest, AFolderInPlaceOfTheFileIsAnError) {
    // Makes a folder under the file's own name, which no read can turn into a domain.
    fs::create_directories(dockFile());
    EXPECT_THROW(store.synchronize(domain), PreferencesError);
}

TEST_F(FilePreferencesStoreTest, DomainNamesCannotLeaveTheFolder) {
    // The name becomes part of a path, so an empty name, the dot names and anything with a slash
    // are refused.
    for (const std::string name : {"", ".", "..", "../com.apple.dock", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(store.synchronize(name), PreferencesError);
        // Refused when the change is queued, not later at synchronising, so a bad name cannot
        // leave pending changes behind.
        EXPECT_THROW(store.setMultiple({{"k", V::boolean(true)}}, {}, name), PreferencesError);
    }
    EXPECT_FALSE(fs::exists(preferencesFolder()));
}

TEST_F(FilePreferencesStoreTest, ChangesShowAtOnceAndLastOnlyOnceSynchronised) {
    store.setMultiple({{"tilesize", V::integer(50)}}, {}, domain);
    // Visible to this store although nothing has reached the disk yet.
    EXPECT_EQ(store.keyList(domain), std::vector<std::string>{"tilesize"});
    EXPECT_FALSE(fs::exists(dockFile()));

    ASSERT_TRUE(store.synchronize(domain));
    std::vector<std::uint8_t> bytes = readBytes(dockFile());
    ASSERT_GE(bytes.size(), 8u);
    // The binary header: a new file is written in the binary form.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    EXPECT_EQ(integerAt(parse(bytes), "tilesize"), 50);
    // Only the file itself: the temporary file was renamed, not left behind.
    EXPECT_EQ(entries(preferencesFolder()), std::vector<fs::path>{"com.apple.dock.plist"});
}

TEST_F(FilePreferencesStoreTest, UnsavedChangesShowInTheKeysAndValues) {
    writeBytes(
        dockFile(),
        binaryOf({{"zeta", V::integer(1)}, {"alpha", V::integer(2)}, {"mid", V::integer(3)}}));
    // Covers the three kinds of change at once: a new key, a replaced value and a removal.
    store.setMultiple({{"beta", V::integer(4)}, {"mid", V::integer(30)}}, {"zeta"}, domain);
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"alpha", "beta", "mid"}));
    // Asks for four keys and gets three, since the queued removal hides "zeta" while the file
    // still holds it.
    DomainDictionary values = store.copyMultiple({"alpha", "beta", "mid", "zeta"}, domain);
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(integerAt(values, "mid"), 30);
    // find() must show the same merged view as the copying reads, with null for a removed key.
    ASSERT_NE(store.find("mid", domain), nullptr);
    EXPECT_EQ(*store.find("mid", domain), V::integer(30));
    EXPECT_EQ(store.find("zeta", domain), nullptr);

    // Taking the domain while changes are pending copies it: the changes still get saved.
    EXPECT_EQ(store.takeAll(domain), values);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(parse(readBytes(dockFile())).values, values);
}

TEST_F(FilePreferencesStoreTest, ATakenDomainIsReadFromItsFileWhenNextUsed) {
    writeBytes(dockFile(), binaryOf({{"tilesize", V::integer(36)}}));
    // Nothing is pending, so the loaded domain may be handed over whole and the store has to load
    // it again.
    EXPECT_EQ(store.takeAll(domain), (DomainDictionary{{"tilesize", V::integer(36)}}));
    writeBytes(dockFile(), binaryOf({{"tilesize", V::integer(40)}}));
    ASSERT_NE(store.find("tilesize", domain), nullptr);
    // 40 and not 36: the value comes from the file written after the taking, not from what was
    // loaded before.
    EXPECT_EQ(*store.find("tilesize", domain), V::integer(40));
}

TEST_F(FilePreferencesStoreTest, RemovalsComeBeforeSetsAndOtherKeysStay) {
    writeBytes(dockFile(),
               xmlOf({{"a", V::integer(1)}, {"b", V::integer(2)}, {"c", V::integer(3)}}));
    // "a" is in both lists. Removing first and setting afterwards leaves 10; the other order would
    // lose it. Removing a key that does not exist is harmless.
    store.setMultiple({{"a", V::integer(10)}, {"d", V::integer(4)}}, {"a", "b", "absent"}, domain);
    ASSERT_TRUE(store.synchronize(domain));

    // The file began as XML but is read with the binary reader, so a rewrite also changes the
    // format.
    PlistDomain read = parse(readBytes(dockFile()));
    EXPECT_EQ(read.values.size(), 3u);
    EXPECT_EQ(integerAt(read, "a"), 10);
    EXPECT_EQ(integerAt(read, "c"), 3);
    EXPECT_EQ(integerAt(read, "d"), 4);
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(FilePreferencesStoreTest, SynchronisingKeepsWhatAnotherProgramWroteMeanwhile) {
    store.keyList(domain);  // loaded while the file is absent
    // Plays another program that saves while this store still believes the domain to be empty.
    writeBytes(dockFile(), binaryOf({{"wvous-tl-corner", V::integer(2)}}));

    store.setMultiple({{"tilesize", V::integer(30)}}, {}, domain);
    // The changes are laid over the file as it is now, not over the loaded copy, which would have
    // wiped out the other program's key.
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(store.keyList(domain), (std::vector<std::string>{"tilesize", "wvous-tl-corner"}));
}

TEST_F(FilePreferencesStoreTest, SynchronisingReloadsTheFile) {
    EXPECT_TRUE(store.keyList(domain).empty());
    writeBytes(dockFile(), binaryOf({{"autohide", V::boolean(true)}}));
    // Reads alone do not look at the file again; synchronize() is the one call here that refreshes
    // a loaded domain.
    EXPECT_TRUE(store.keyList(domain).empty());  // still the loaded state
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(store.keyList(domain), std::vector<std::string>{"autohide"});
}

TEST_F(FilePreferencesStoreTest, AFailedPersistReportsFalseAndDropsTheChanges) {
    // The preferences "folder" lies below a regular file: nothing is stored there, and nothing
    // can be.
    writeText(root() / "blocker", "x");
    FilePreferencesStore blocked(root() / "blocker" / "Preferences");
    blocked.setMultiple({{"tilesize", V::integer(50)}}, {}, domain);
    // A file that cannot be written is reported by false, whereas one that cannot be understood
    // throws.
    EXPECT_FALSE(blocked.synchronize(domain));
    // The change showed until the save failed. Dropping it keeps the store from displaying a value
    // that was never stored.
    EXPECT_TRUE(blocked.keyList(domain).empty());
    EXPECT_TRUE(blocked.synchronize(domain));  // nothing pending any more
}

TEST_F(FilePreferencesStoreTest, AFifoOrFolderInPlaceOfTheFileIsAnErrorAtOnce) {
    fs::create_directories(preferencesFolder());
    ASSERT_EQ(::mkfifo(dockFile().c_str(), 0600), 0);
    // Nobody writes into the FIFO: a blocking open would never return.
    auto result = std::async(std::launch::async, [&] {
        // Runs on its own thread so that a blocked open shows up as a timeout in the check below.
        FilePreferencesStore fresh(preferencesFolder());
        try {
            fresh.synchronize(domain);
        } catch (const PreferencesError& error) {
            // The message is handed back as text and checked on the test's own thread.
            return std::string(error.what());
        }
        return std::string("no error");
    });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(result.get().find("is not a regular file"), std::string::npos);
}

TEST_F(FilePreferencesStoreTest, ValuesWeDontModelAndOddTextsSurviveARewriteUnchanged) {
    // A value the model has no type for. It travels as an extra beside the ordinary values.
    PlistExtra uid{PlistExtra::Kind::uid};
    uid.low = 7;
    uid.width = 1;
    PlistExtra nested{PlistExtra::Kind::array};
    // One unmodelled item makes the whole array an extra, though its first item is plain.
    nested.items = {PlistExtra::ofPlain(V::string("fine")), uid};
    PlistDomain stored;
    // The texts hold a byte that is not valid UTF-8 and embedded zero bytes. The literals are
    // split because a hex escape would otherwise swallow the following "f" or "e", and the lengths
    // 7 and 3 are given because a plain C string would end at the zero.
    stored.values = {{"tilesize", V::integer(36)},
                     {"label", V::string("le\xFF"
                                         "ft")},
                     {"lastShowIndicato\xFF"
                      "e",
                      V::real(1)},
                     {std::string("nul\0key", 7), V::string(std::string("a\0b", 3))},
                     {"when", V::date({1e12})}};
    stored.extras = {{"uid", uid}, {"nested", nested}};
    writeBytes(dockFile(), BinaryPlist::write(stored));

    store.setMultiple({{"tilesize", V::integer(64)}}, {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    // One value differs; everything else, extras included, must come through the rewrite.
    PlistDomain expected = stored;
    expected.values["tilesize"] = V::integer(64);
    EXPECT_TRUE(identical(parse(readBytes(dockFile())), expected));
    // Our reader sees only what it models; the rest stays invisible and in place.
    EXPECT_EQ(store.copyMultiple(store.keyList(domain), domain), expected.values);
}

TEST_F(FilePreferencesStoreTest, AValueThatCannotBeStoredLeavesTheFileUntouched) {
    writeBytes(dockFile(), binaryOf({{"tilesize", V::integer(36)}}));
    const std::vector<std::uint8_t> before = readBytes(dockFile());
    V deep = V::array({});
    // Starting from one array, this wraps it maximumDepth + 1 times, which gives maximumDepth + 2
    // levels, beyond what can be stored.
    for (int i = 0; i < PlistValue::maximumDepth + 1; ++i) deep = V::array({deep});
    // The harmless change sits in the same batch, so the test also shows that a batch is stored
    // whole or not at all.
    store.setMultiple({{"deep", deep}, {"tilesize", V::integer(64)}}, {}, domain);
    // A value that cannot be encoded throws, unlike a failed write, which returns false.
    EXPECT_THROW(store.synchronize(domain), PlistError);
    EXPECT_EQ(readBytes(dockFile()), before);
    // The queued changes are gone after the failure, so the next synchronise does not stumble over
    // them again.
    EXPECT_EQ(store.keyList(domain), std::vector<std::string>{"tilesize"});
    EXPECT_EQ(entries(preferencesFolder()), std::vector<fs::path>{"com.apple.dock.plist"});
}

TEST_F(FilePreferencesStoreTest, AWrittenFileKeepsItsPermissionsAndANewOneIsTheUsersOwn) {
    store.setMultiple({{"tilesize", V::integer(50)}}, {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    // A new file is readable and writable by its owner alone.
    EXPECT_EQ(fs::status(dockFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Opens the file to readers, as another program might have left it. The next save must not
    // return it to the private default.
    fs::permissions(dockFile(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace);
    store.setMultiple({{"tilesize", V::integer(50)}}, {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    EXPECT_EQ(fs::status(dockFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(FilePreferencesStoreTest, ARewriteKeepsTheModeAndTheSymbolicLink) {
    // The file lives in a dotfiles folder; the preferences folder links to it.
    const fs::path real = root() / "dotfiles" / "dock.plist";
    writeBytes(real, binaryOf({{"tilesize", V::integer(36)}}));
    ::chmod(real.c_str(), 0644);
    fs::create_directories(preferencesFolder());
    // The target is relative, so it is resolved from the folder holding the link and not from the
    // working folder.
    fs::create_symlink("../dotfiles/dock.plist", dockFile());

    store.setMultiple({{"tilesize", V::integer(64)}}, {}, domain);
    ASSERT_TRUE(store.synchronize(domain));
    // Renaming a temporary file onto the link's name would have turned the link into a regular
    // file and left the real one stale.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dockFile())));
    EXPECT_EQ(integerAt(parse(readBytes(real)), "tilesize"), 64);
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    // Whatever temporary file the save used, none may stay beside the real file either.
    EXPECT_EQ(entries(root() / "dotfiles"), std::vector<fs::path>{"dock.plist"});

    // A file the store makes itself is private.
    FilePreferencesStore other(root() / "Other");
    other.setMultiple({{"tilesize", V::integer(64)}}, {}, domain);
    ASSERT_TRUE(other.synchronize(domain));
    ASSERT_EQ(::stat((root() / "Other" / "com.apple.dock.plist").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace quorvel::test

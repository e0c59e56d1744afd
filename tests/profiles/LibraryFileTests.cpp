/*
 * These tests run LibraryFile against real files in a fresh temporary folder: saving, loading,
 * refusing newer versions, moving damaged files aside and locating the file. Most build the file
 * through fileIn(), whose fixed clock makes the damaged file's name predictable and whose pause
 * returns at once, so a load that waits for a writer costs no real time. richLibrary() supplies
 * the content for the round trips, and the folder's listing is compared afterwards to catch
 * leftovers and unwanted moves. The longest test plays the other writer from inside the load's own
 * pause callback, so each write lands at a known point between two looks at the file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bench/LibraryFixture.h"
#include "core/dock/CodingError.h"
#include "core/profiles/LibraryFile.h"
#include "tests/profiles/ProfileTestSupport.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::listing;
using test::readFile;
using test::TempFolder;
using test::writeFile;

using test::stampTime;
// The stamp in this name comes from stampTime through the clock fileIn() injects; changing either
// one breaks the exact comparisons below.
const char* const damagedName = "profiles (damaged 2026-12-15T11-31-30Z).json";

// The pause between two reads passes at once.
LibraryFile fileIn(const TempFolder& folder) {
    // Asked for the time when a damaged file is named; a real clock would give a different name on
    // each run.
    const auto stampClock = [] { return stampTime; };
    // The load counts its waiting in pauses asked for, not in time passed, so ignoring the
    // duration still lets it reach its limits.
    const auto noPause = [](std::chrono::milliseconds) {};
    return LibraryFile(folder / "profiles.json", stampClock, noPause);
}

// A profile whose layout holds every kind of property-list value, an NFD name, a symbol this
// build does not know and dates with fractions.
ProfileLibrary richLibrary() {
    using D = PlistValue::Dictionary;
    // The slashes in this URL are what EverySlashIsEscaped later searches for in their escaped
    // form.
    D fileData{{"_CFURLString", PlistValue::string("file:///Applications/Safari.app/")},
               {"_CFURLStringType", PlistValue::integer(15)}};
    // Values chosen to break a careless round trip: bytes 0xFE and 0xFF cannot occur in UTF-8
    // text, and -9007199254740993 is one beyond -2^53, so passing it through a double would give
    // -9007199254740992. The whole real 48.0 sits among integers to show that it is still written
    // and read as an equal value.
    D tileData{{"file-label", PlistValue::string("Safari")},
               {"bundle-identifier", PlistValue::string("com.apple.Safari")},
               {"file-data", PlistValue::dictionary(fileData)},
               {"book", PlistValue::data({0x00, 0x01, 0xFE, 0xFF, '/'})},
               {"dock-extra", PlistValue::boolean(false)},
               {"parent-mod-date", PlistValue::date({787000000.1234567})},
               {"file-mod-date", PlistValue::integer(-9007199254740993)},
               {"ratio", PlistValue::real(36.5)},
               {"whole", PlistValue::real(48.0)},
               {"list", PlistValue::array({PlistValue::string("a/b"), PlistValue::integer(1)})}};
    D tile{{"tile-type", PlistValue::string("file-tile")},
           {"tile-data", PlistValue::dictionary(tileData)}};
    DockLayout layout;
    // The empty persistent-others list must come back as an empty list, not vanish, for the
    // libraries to compare equal.
    layout.values = {{"persistent-apps", PlistValue::array({PlistValue::dictionary(tile)})},
                     {"persistent-others", PlistValue::array({})},
                     {"tilesize", PlistValue::real(48.0)},
                     {"orientation", PlistValue::string("left")},
                     {"autohide", PlistValue::boolean(true)}};

    // The name is an E followed by the combining accent U+0301, two code points. Doubles near
    // 787000000 lie about 1.2e-7 apart, so the creation time needs all seven decimals; a writer
    // that rounds to fewer would fail the search for 787000000.1234567 in the saved text.
    Profile etude(Uuid::random(), "E\u0301tude", "house", layout, 787000000.1234567, 787000001.5);
    etude.symbol = "rocket";
    Profile work(Uuid::random(), "Work/Play", "briefcase", test::appsLayout({"Mail"}), 1.0);
    return ProfileLibrary({etude, work}, etude.id);
}

// Counts the slashes with no backslash directly before them: a\/b/c gives 1, for the second slash.
// A slash at the very start has nothing before it and counts as unescaped.
std::size_t unescapedSlashes(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && (i == 0 || text[i - 1] != '\\')) ++count;
    }
    return count;
}

TEST(LibraryFile, SavedLibraryReadsBackEqual) {
    TempFolder folder;
    LibraryFile file = fileIn(folder);
    // The second pass saves over the file the first one left, so replacing an existing library is
    // covered as well as creating one.
    for (bool withActive : {true, false}) {
        ProfileLibrary library = richLibrary();
        if (!withActive) library.activeID.reset();
        file.save(library);
        EXPECT_EQ(file.load(), library);

        const std::string text = readFile(file.url());
        // Without an active profile the key is left out altogether, not written as null, though a
        // null is accepted when reading.
        EXPECT_EQ(text.find("\"activeID\"") != std::string::npos, withActive);
        EXPECT_NE(text.find(library.profiles[0].id.text()), std::string::npos);
        EXPECT_NE(text.find("787000000.1234567"), std::string::npos);
        EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
        EXPECT_LT(text.find("\"profiles\""), text.find("\"version\"")) << "sorted keys";
    }
    EXPECT_EQ(listing(folder.path()), "profiles.json\n") << "no temporary file left";
}

// The two searches make sure that slashes from a value and from a profile name really reach the
// text; a count of zero unescaped ones alone would also pass if they were missing. The raw string
// literals keep the backslashes as they are in the file.
TEST(LibraryFile, EverySlashIsEscaped) {
    TempFolder folder;
    LibraryFile file = fileIn(folder);
    file.save(richLibrary());
    const std::string text = readFile(file.url());
    EXPECT_NE(text.find(R"(file:\/\/\/Applications\/Safari.app\/)"), std::string::npos);
    EXPECT_NE(text.find(R"(Work\/Play)"), std::string::npos);
    EXPECT_EQ(unescapedSlashes(text), 0u);
}

// In the second path the folder is missing too. Neither may be an error, and the empty listing
// shows that loading creates neither the file nor its folder; only a save does that.
TEST(LibraryFile, MissingFileGivesAnEmptyLibraryAndWritesNothing) {
    TempFolder folder;
    for (const fs::path& url : {folder / "profiles.json", folder / "Quorvel" / "profiles.json"}) {
        ProfileLibrary library = LibraryFile(url).load();
        EXPECT_EQ(library, ProfileLibrary());
    }
    EXPECT_EQ(listing(folder.path()), "");
}

TEST(LibraryFile, DecodableFilesAndTheirVersions) {
    struct Case {
        const char* text;
        std::int64_t version;
    };
    // A version that is absent or null reads as 1, and 0 or -3 is kept as it stands, not raised to
    // 1. The number 1.0 is accepted because its value is whole, while 1.5 counts as damage in
    // DamagedFileIsMovedAsideUnchanged.
    const Case cases[] = {
        {"{}", 1},
        {R"({"version":null,"profiles":null,"activeID":null})", 1},
        {R"({"version":1})", 1},
        {R"({"version":0})", 0},
        {R"({"version":-3})", -3},
        {R"({"version":1.0})", 1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFile(folder / "profiles.json", c.text);
        ProfileLibrary library = fileIn(folder).load();
        EXPECT_EQ(library.version, c.version) << c.text;
        EXPECT_TRUE(library.isEmpty()) << c.text;
        EXPECT_FALSE(library.activeID) << c.text;
    }
}

TEST(LibraryFile, NewerVersionIsRefusedAndLeftByteForByte) {
    struct Case {
        const char* text;
        std::int64_t version;
    };
    // The version must be judged before the rest is decoded. The second and third texts hold
    // profiles this build cannot decode, and {"layout":{}} without a version counts as damaged;
    // with version 3 it must be refused as newer, or a library from a newer build would be moved
    // aside.
    const Case cases[] = {
        {R"({"version":2})", 2},
        {"{\n  \"profiles\" : \"not a list\",\n  \"version\" : 7\n}", 7},
        {R"({"version":3,"profiles":[{"layout":{}}]})", 3},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFile(folder / "profiles.json", c.text);
        try {
            fileIn(folder).load();
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const LibraryFileError& error) {
            EXPECT_EQ(error, LibraryFileError::newerVersion(c.version)) << c.text;
        }
        EXPECT_EQ(readFile(folder / "profiles.json"), c.text);
        EXPECT_EQ(listing(folder.path()), "profiles.json\n");
    }
}

// The files are freshly written, so the load goes through its quiet time before judging them,
// which the injected pause makes instant. Each text gets a folder of its own so that the side name
// is free and carries no number.
TEST(LibraryFile, DamagedFileIsMovedAsideUnchanged) {
    // One bad value anywhere condemns the whole file, even after a good profile. Among the cases,
    // 99999999999999999999 exceeds the 64-bit maximum of 9223372036854775807, 1e400 exceeds the
    // largest double of about 1.8e308, and the byte C3 opens a two-byte UTF-8 sequence that 28
    // cannot finish. An empty file is damaged too, unlike a missing one.
    const std::string cases[] = {
        R"({"version":"2"})",
        R"({"version":1.5})",
        R"({"version":true})",
        R"({"version":99999999999999999999})",
        R"({"profiles":[{"layout":{}}]})",
        R"({"profiles":{}})",
        R"({"profiles":[{"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"}]})",
        R"({"profiles":[{"name":"ok"},{"symbol":4}]})",
        R"({"profiles":[{"created":1e400}]})",
        R"({"profiles":[{"layout":{"values":{"tilesize":{"r":"48"}}}}]})",
        R"({"activeID":"not a uuid"})",
        "[]",
        "",
        "{\"version\":1",
        "{\"profiles\":[{\"name\":\"\xC3\x28\"}]}",
    };
    for (const auto& text : cases) {
        TempFolder folder;
        writeFile(folder / "profiles.json", text);
        try {
            fileIn(folder).load();
            ADD_FAILURE() << "loaded " << text;
        } catch (const LibraryFileError& error) {
            EXPECT_EQ(error, LibraryFileError::damaged(folder / damagedName)) << text;
        }
        EXPECT_EQ(listing(folder.path()), std::string(damagedName) + "\n") << text;
        EXPECT_EQ(readFile(folder / damagedName), text);
    }
}

TEST(LibraryFile, AReadSettledLaterActsOnTheFileAsItIsThen) {
    TempFolder folder;
    const LibraryFile file = fileIn(folder);
    // Read while missing: nothing to settle, nothing written.
    EXPECT_EQ(file.settle(file.read()).library, ProfileLibrary());
    EXPECT_EQ(listing(folder.path()), "");

    // Read while damaged, then the file is replaced: what is there now is loaded and nothing is
    // moved aside.
    writeFile(file.url(), "{\"version\":1");
    // The reading is taken before the save below, so it describes bytes that are gone by the time
    // it is settled. Settling must look at the file again; acting on the old reading would move a
    // good library aside.
    LibraryFile::Reading damaged = file.read();
    const ProfileLibrary library = richLibrary();
    file.save(library);
    EXPECT_EQ(file.settle(std::move(damaged)).library, library);
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");

    // Still as it was read: the damaged file is moved aside as load() does.
    writeFile(file.url(), "[]");
    // Reading alone moves nothing and does not throw for damage; the verdict and the move belong
    // to settle().
    EXPECT_THROW(file.settle(file.read()), LibraryFileError);
    EXPECT_EQ(listing(folder.path()), std::string(damagedName) + "\n");
}

// Another program writing the library while Quorvel loads it: a sync tool or a script that writes
// in pieces with pauses, keeping the file open or opening the name again for each piece. The
// load waits while the file changes and judges it damaged only once nobody writes it; the test's
// pauses pass at once, and the writer acts when as much time has gone by as its pause.
TEST(LibraryFile, ALibraryStillBeingWrittenIsWaitedForAndOnlyOneNobodyWritesIsDamaged) {
    // All but keptChanging end in a library or a LibraryFileError; keptChanging arrives as a
    // filesystem_error and is told by its message.
    enum class Outcome { loaded, empty, damaged, keptChanging, newer };
    enum class Opens { once, eachPiece };
    struct Case {
        const char* what;
        Opens opens;
        // Must be a whole multiple of settlePause, since the writer can only act at a pause and
        // the totals below are compared exactly. It must also stay below quietTime where the
        // writer is to finish, or the load would judge the partial file damaged.
        std::chrono::milliseconds pause;  // between two pieces
        int piecesWritten;                // of 8; fewer: the writer stops there
        Outcome outcome;
        // What the writer does instead of its next piece, when it does something else.
        std::function<void(const fs::path&)> instead = {};
        bool old = false;  // the file's modification time an hour ago
    };
    using namespace std::chrono_literals;
    const std::function<void(const fs::path&)> removes = [](const fs::path& path) {
        fs::remove(path);
    };
    // The case that uses this keeps its descriptor open, but the writer is done once it has acted,
    // so nothing is appended to the new text.
    const std::function<void(const fs::path&)> newerVersion = [](const fs::path& path) {
        writeFile(path, R"({"version":2,"profiles":[]})");
    };
    const auto quiet = LibraryFile::quietTime;
    const Case cases[] = {
        {"kept open, pauses of 0.6 s", Opens::once, 600ms, 8, Outcome::loaded},
        {"kept open, pauses of 1.5 s", Opens::once, 1500ms, 8, Outcome::loaded},
        {"opened for each piece, pauses of 0.6 s", Opens::eachPiece, 600ms, 8, Outcome::loaded},
        {"opened for each piece, pauses of 1.5 s", Opens::eachPiece, 1500ms, 8, Outcome::loaded},
        {"opened for each piece, a pause just short of the quiet time", Opens::eachPiece,
         quiet - LibraryFile::settlePause * 2, 8, Outcome::loaded},
        {"an old damaged file", Opens::once, 600ms, 3, Outcome::damaged, {}, true},
        {"a writer that stops half way", Opens::eachPiece, 600ms, 4, Outcome::damaged},
        {"removed while being written", Opens::eachPiece, 600ms, 3, Outcome::empty, removes},
        {"replaced by a newer version", Opens::once, 600ms, 3, Outcome::newer, newerVersion},
        {"never done", Opens::once, 100ms, 1000000, Outcome::keptChanging},
    };
    const ProfileLibrary library = bench::libraryOf(60, [](int i) { return 3 + (i * 7) % 23; });
    const std::string whole = LibraryFile::encoded(library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path path = folder / "profiles.json";
        // Eight pieces of the text; a writer that never ends writes a space at a time after the
        // first.
        const std::size_t pieceSize = whole.size() / 8 + 1;
        // Pieces past the eighth would start beyond the end of the text, where substr() throws, so
        // an endless writer appends spaces instead. They change the file each time without ever
        // completing the JSON.
        const bool endless = c.piecesWritten > 8;
        int written = 0;
        std::optional<int> fd;
        // The assertion inside returns from this lambda only, not from the test, which is why it
        // must return nothing.
        const auto writePiece = [&] {
            const std::string piece =
                written == 0 || !endless
                    ? whole.substr(static_cast<std::size_t>(written) * pieceSize, pieceSize)
                    : std::string(" ");
            if (c.opens == Opens::eachPiece || !fd) {
                if (fd) ::close(*fd);
                // O_APPEND puts each piece at the end of the file whether the descriptor is new or
                // kept, and O_CREAT lets the first piece make the file.
                fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            }
            ASSERT_EQ(::write(*fd, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
            if (c.opens == Opens::eachPiece) {
                ::close(*fd);
                // Forgetting the descriptor makes the next piece open the name again and keeps the
                // clean-up after the load from closing it twice.
                fd.reset();
            }
            ++written;
        };
        // The load must find a partial file, not a missing one, which it would take for an empty
        // library. Eight pieces therefore have only seven pauses between them.
        writePiece();
        if (c.old) {
            // With an old modification time the load judges at once and never pauses, so this
            // writer stays at its first piece although the case allows three.
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        std::chrono::milliseconds sincePiece{0};
        int pauses = 0;
        bool acted = false;
        // Passed to the load as its pause. The writer's time is the sum of the pauses asked for
        // since its last piece, and it writes at most one piece per pause.
        const auto writerActs = [&](std::chrono::milliseconds pause) {
            EXPECT_EQ(pause, LibraryFile::settlePause);
            ++pauses;
            sincePiece += pause;
            if (sincePiece < c.pause || written >= c.piecesWritten || acted) return;
            sincePiece = {};
            // With piecesWritten at 3, two pieces are written and the third is replaced by the
            // action. The count then stays at 2, so only the acted flag keeps the action from
            // being repeated at later pauses.
            if (c.instead && written == c.piecesWritten - 1) {
                c.instead(path);
                acted = true;
                return;
            }
            writePiece();
        };
        const auto stampClock = [] { return stampTime; };
        const LibraryFile file(path, stampClock, writerActs);
        std::optional<ProfileLibrary> loaded;
        std::string failure;
        try {
            loaded = file.load();
        } catch (const LibraryFileError& error) {
            failure = error.kind() == LibraryFileError::Kind::damaged ? "damaged" : "newer";
            if (error.kind() == LibraryFileError::Kind::damaged) {
                EXPECT_EQ(error.movedTo(), folder / damagedName);
            }
        } catch (const fs::filesystem_error& error) {
            failure = error.code().message();
        }
        // A writer that keeps the file open still holds it during the whole load, so an open
        // descriptor must not keep a file from being loaded or judged.
        if (fd) ::close(*fd);
        // Built from the pieces really written, not from the case's limit, since the old file gets
        // only one. The cap is for the last piece, which is shorter than the others.
        const std::string wrote =
            whole.substr(0, std::min<std::size_t>(whole.size(), pieceSize * written));
        switch (c.outcome) {
            // Seven gaps of 600 ms make 4200 ms of pauses. One pause more would mean that the load
            // kept waiting after the text was complete, one fewer that it accepted a partial file.
            case Outcome::loaded:
                EXPECT_EQ(loaded, library);
                EXPECT_EQ(listing(folder.path()), "profiles.json\n");
                EXPECT_EQ(readFile(path), whole);
                // Read as soon as the last piece is there.
                EXPECT_EQ(pauses * LibraryFile::settlePause, c.pause * 7);
                break;
            // A file that disappears during the wait is treated like one that was never there, and
            // no damaged copy is made.
            case Outcome::empty:
                EXPECT_EQ(loaded, ProfileLibrary());
                EXPECT_EQ(listing(folder.path()), "");
                break;
            // The writer that stops after four pieces has used three gaps, 1800 ms, and the quiet
            // time starts afresh at its last piece. The moved file must hold exactly the bytes
            // written so far.
            case Outcome::damaged:
                EXPECT_EQ(failure, "damaged");
                EXPECT_EQ(listing(folder.path()), std::string(damagedName) + "\n");
                EXPECT_EQ(readFile(folder / damagedName), wrote);
                // At once when it is old, else once it stayed the same for the quiet time.
                EXPECT_EQ(pauses * LibraryFile::settlePause,
                          c.old ? 0ms : c.pause * (c.piecesWritten - 1) + quiet);
                break;
            // Each space restarts the quiet time, so the file is never judged; the load gives up
            // at longestWait and leaves it in place.
            case Outcome::keptChanging:
                EXPECT_EQ(failure, "The file kept changing while it was read");
                EXPECT_EQ(listing(folder.path()), "profiles.json\n");
                EXPECT_EQ(pauses * LibraryFile::settlePause, LibraryFile::longestWait);
                break;
            case Outcome::newer:
                EXPECT_EQ(failure, "newer");
                EXPECT_EQ(listing(folder.path()), "profiles.json\n");
                break;
        }
    }
}

TEST(LibraryFile, DamagedNamesNeverReplaceAFile) {
    TempFolder folder;
    LibraryFile file = fileIn(folder);
    const std::string stem = "profiles (damaged 2026-12-15T11-31-30Z";
    fs::create_directory(folder / (stem + " 3).json"));  // taken by something else entirely
    // The first name is free, the second load finds it taken and uses 2, and the third finds the
    // plain name, 2 and the folder at 3 taken and uses 4. Each load moves the file away, so it has
    // to be written anew every time.
    for (const std::string expected : {").json", " 2).json", " 4).json"}) {
        writeFile(file.url(), "damaged " + expected);
        try {
            file.load();
            ADD_FAILURE();
        } catch (const LibraryFileError& error) {
            EXPECT_EQ(error.movedTo(), folder / (stem + expected));
        }
        EXPECT_EQ(readFile(folder / (stem + expected)), "damaged " + expected);
    }
    EXPECT_FALSE(fs::exists(file.url()));
}

TEST(LibraryFile, AFolderInPlaceOfTheFileIsAReadErrorAndNothingMoves) {
    TempFolder folder;
    fs::create_directory(folder / "profiles.json");
    // Damage would be reported as a LibraryFileError and lead to a move; something that cannot be
    // read as a file must not be moved.
    EXPECT_THROW(fileIn(folder).load(), fs::filesystem_error);
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");
    EXPECT_TRUE(fs::is_directory(folder / "profiles.json"));
}

TEST(LibraryFile, AFifoInPlaceOfTheFileIsAReadErrorAtOnce) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "profiles.json").c_str(), 0600), 0);
    // Nobody writes into the FIFO: a blocking open would never return.
    auto loading = std::async(std::launch::async, [&] {
        try {
            fileIn(folder).load();
        } catch (const fs::filesystem_error& error) {
            return error.code().message();
        }
        return std::string("loaded");
    });
    // get() would wait without limit, so the bounded wait has to come first.
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(loading.get(), "Not a regular file");
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");
}

TEST(LibraryFile, ALinkedLibraryStaysALinkAfterASave) {
    TempFolder folder;
    writeFile(folder / "dotfiles" / "profiles.json", "{}");
    fs::create_directories(folder / "Quorvel");
    // A relative target is resolved from the link's own folder, hence the step up out of Quorvel.
    fs::create_symlink("../dotfiles/profiles.json", folder / "Quorvel" / "profiles.json");
    LibraryFile file(folder / "Quorvel" / "profiles.json");
    ProfileLibrary library;
    library.version = 1;
    file.save(library);
    // symlink_status() looks at the link itself. A save that renamed its new file over this path
    // would leave a plain file here and the one in dotfiles out of date.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "Quorvel" / "profiles.json")));
    EXPECT_NE(readFile(folder / "dotfiles" / "profiles.json"), "{}");
    EXPECT_EQ(listing(folder / "dotfiles"), "profiles.json\n");
    EXPECT_EQ(file.load(), library);
}

TEST(LibraryFile, SaveCreatesMissingFolders) {
    TempFolder folder;
    LibraryFile file(folder / "a" / "Quorvel" / "profiles.json");
    const ProfileLibrary library = richLibrary();
    file.save(library);
    EXPECT_EQ(file.load(), library);
}

// Two ways for a save to fail: the parent is a plain file, so no folder can be made there, and a
// folder that is not empty already holds the library's name.
TEST(LibraryFile, SaveFailuresKeepWhatIsOnDisk) {
    TempFolder folder;
    writeFile(folder / "plain", "x");
    EXPECT_THROW(LibraryFile(folder / "plain" / "profiles.json").save(ProfileLibrary()),
                 fs::filesystem_error);

    fs::create_directories(folder / "taken" / "profiles.json" / "inside");
    EXPECT_THROW(LibraryFile(folder / "taken" / "profiles.json").save(ProfileLibrary()),
                 fs::filesystem_error);
    EXPECT_EQ(listing(folder / "taken"), "profiles.json\n") << "no temporary file left";
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "profiles.json" / "inside"));
    EXPECT_EQ(readFile(folder / "plain"), "x");
}

TEST(LibraryFile, NonFiniteNumbersFailTheSaveAndLeaveTheFile) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // JSON has no NaN or infinity, so each of these must stop the encoding: a real in the layout,
    // a date nested in a dictionary within a list, and the profile's own two times.
    const std::function<void(Profile&)> breakers[] = {
        [&](Profile& p) { p.layout.values.edit()["tilesize"] = PlistValue::real(nan); },
        [&](Profile& p) {
            p.layout.values.edit()["persistent-others"] =
                PlistValue::array({PlistValue::dictionary({{"when", PlistValue::date({inf})}})});
        },
        [&](Profile& p) { p.created = nan; },
        [&](Profile& p) { p.saved = -inf; },
    };
    for (const auto& breakIt : breakers) {
        TempFolder folder;
        LibraryFile file = fileIn(folder);
        ProfileLibrary library = richLibrary();
        file.save(library);
        // Copied before the change. Copies share their tiles until one is edited, so the edit
        // below leaves this one as it was written to disk.
        const ProfileLibrary saved = library;
        const std::string before = readFile(file.url());

        // The second profile is the broken one, so a valid one stands before it; still, nothing of
        // the new text may reach the file.
        breakIt(library.profiles[1]);
        EXPECT_THROW(file.save(library), EncodingError);
        EXPECT_EQ(readFile(file.url()), before);
        EXPECT_EQ(listing(folder.path()), "profiles.json\n");
        EXPECT_EQ(file.load(), saved);
    }
}

TEST(LibraryFile, SaveKeepsTheFilesPermissions) {
    TempFolder folder;
    LibraryFile file = fileIn(folder);
    file.save(ProfileLibrary());
    fs::permissions(file.url(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The file now has mode 0640, and replacing its content must carry that over instead of giving
    // the file default permissions. The mask limits the comparison to the read, write and execute
    // bits.
    file.save(richLibrary());
    EXPECT_EQ(fs::status(file.url()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(LibraryFile, LivesInTheDataFolder) {
    TempFolder folder;
    {
        test::EnvironmentGuard environment;
        environment.set("XDG_DATA_HOME", (folder / "data").string());
        LibraryFile file = LibraryFile::inApplicationSupport("Quorvel");
        EXPECT_EQ(file.url(), folder / "data" / "Quorvel" / "profiles.json");
        // Finding the location creates the data folder but not the program's own folder inside it,
        // which waits for the first save.
        EXPECT_TRUE(fs::is_directory(folder / "data"));
        EXPECT_FALSE(fs::exists(folder / "data" / "Quorvel"));
    }
    // A relative path, an empty value and a null one are all passed over in favour of .local/share
    // under HOME. The cast gives the null the same type as the strings, without which the list's
    // element type could not be deduced.
    for (const char* xdg : {"relative/data", "", static_cast<const char*>(nullptr)}) {
        test::EnvironmentGuard environment;
        environment.assign("XDG_DATA_HOME", xdg);
        environment.set("HOME", (folder / "home").string());
        EXPECT_EQ(LibraryFile::inApplicationSupport("Quorvel").url(),
                  folder / "home" / ".local" / "share" / "Quorvel" / "profiles.json");
    }
}

}  // namespace
}  // namespace quorvel

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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
const char* const damagedName = "profiles (damaged 2026-12-15T11-31-30Z).json";

// The pause between two reads passes at once.
LibraryFile fileIn(const TempFolder& folder) {
    const auto stampClock = [] { return stampTime; };
    const auto noPause = [](std::chrono::milliseconds) {};
    return LibraryFile(folder / "profiles.json", stampClock, noPause);
}

// A profile whose layout holds every kind of property-list value, an NFD name, a symbol this
// build does not know and dates with fractions.
ProfileLibrary richLibrary() {
    using D = PlistValue::Dictionary;
    D fileData{{"_CFURLString", PlistValue::string("file:///Applications/Safari.app/")},
               {"_CFURLStringType", PlistValue::integer(15)}};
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
    layout.values = {{"persistent-apps", PlistValue::array({PlistValue::dictionary(tile)})},
                     {"persistent-others", PlistValue::array({})},
                     {"tilesize", PlistValue::real(48.0)},
                     {"orientation", PlistValue::string("left")},
                     {"autohide", PlistValue::boolean(true)}};

    Profile etude(Uuid::random(), "E\u0301tude", "house", layout, 787000000.1234567, 787000001.5);
    etude.symbol = "rocket";
    Profile work(Uuid::random(), "Work/Play", "briefcase", test::appsLayout({"Mail"}), 1.0);
    return ProfileLibrary({etude, work}, etude.id);
}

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
    for (bool withActive : {true, false}) {
        ProfileLibrary library = richLibrary();
        if (!withActive) library.activeID.reset();
        file.save(library);
        EXPECT_EQ(file.load(), library);

        const std::string text = readFile(file.url());
        EXPECT_EQ(text.find("\"activeID\"") != std::string::npos, withActive);
        EXPECT_NE(text.find(library.profiles[0].id.text()), std::string::npos);
        EXPECT_NE(text.find("787000000.1234567"), std::string::npos);
        EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
        EXPECT_LT(text.find("\"profiles\""), text.find("\"version\"")) << "sorted keys";
    }
    EXPECT_EQ(listing(folder.path()), "profiles.json\n") << "no temporary file left";
}

TEST(LibraryFile, EverySlashIsEscaped) {
    TempFolder folder;
    LibraryFile file = fileIn(folder);
    file.save(richLibrary());
    const std::string text = readFile(file.url());
    EXPECT_NE(text.find(R"(file:\/\/\/Applications\/Safari.app\/)"), std::string::npos);
    EXPECT_NE(text.find(R"(Work\/Play)"), std::string::npos);
    EXPECT_EQ(unescapedSlashes(text), 0u);
}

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

TEST(LibraryFile, DamagedFileIsMovedAsideUnchanged) {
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
    LibraryFile::Reading damaged = file.read();
    const ProfileLibrary library = richLibrary();
    file.save(library);
    EXPECT_EQ(file.settle(std::move(damaged)).library, library);
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");

    // Still as it was read: the damaged file is moved aside as load() does.
    writeFile(file.url(), "[]");
    EXPECT_THROW(file.settle(file.read()), LibraryFileError);
    EXPECT_EQ(listing(folder.path()), std::string(damagedName) + "\n");
}

// Another program writing the file in place: what each pause between two reads lets it do, and
// what the load then makes of the file.
TEST(LibraryFile, AFileBeingWrittenIsWaitedForAndOnlyBytesThatStayTheSameAreDamaged) {
    enum class Outcome { loaded, empty, damaged, keptChanging, newer };
    struct Case {
        const char* what;
        double firstPart;  // how much of the whole text the file holds when first read
        // What the writer does during the n-th pause (from 0): write a part of the whole text
        // (1 for all of it), a text of its own, or remove the file; nothing when it is done.
        std::function<std::optional<std::string>(int pause, const std::string& whole)> during;
        Outcome outcome;
        int pauses;
    };
    const auto part = [](const std::string& whole, double share) {
        return whole.substr(0, static_cast<std::size_t>(static_cast<double>(whole.size()) * share));
    };
    const auto steps = [&](std::vector<double> shares) {
        return [&part, shares](int pause, const std::string& whole) -> std::optional<std::string> {
            if (pause >= static_cast<int>(shares.size())) return std::nullopt;
            return part(whole, shares[static_cast<std::size_t>(pause)]);
        };
    };
    const std::string removed = "<removed>";
    const Case cases[] = {
        {"finished during the pause", 0.6, steps({1}), Outcome::loaded, 1},
        {"finished after several pauses", 0.1, steps({0.4, 0.7, 0.9, 1}), Outcome::loaded, 4},
        {"the same half written again, then all", 0.5, steps({0.5, 1}), Outcome::loaded, 2},
        {"truncated, then left empty", 0.5, steps({0}), Outcome::damaged,
         1 + LibraryFile::stillPauses},
        {"cut short, stalled for two pauses, then written whole", 0.5,
         [&](int pause, const std::string& whole) -> std::optional<std::string> {
             if (pause == 0) return std::string();
             if (pause == 3) return whole;
             return std::nullopt;
         },
         Outcome::loaded, 4},
        {"replaced by a damaged text that stays", 0.5,
         [](int pause, const std::string&) -> std::optional<std::string> {
             if (pause == 0) return std::string("[]");
             return std::nullopt;
         },
         Outcome::damaged, 1 + LibraryFile::stillPauses},
        {"damaged and left alone", 0.3, steps({}), Outcome::damaged, LibraryFile::stillPauses},
        {"removed while read", 0.5,
         [&](int pause, const std::string&) -> std::optional<std::string> {
             if (pause == 0) return removed;
             return std::nullopt;
         },
         Outcome::empty, 2},
        {"replaced by a newer version", 0.5,
         [](int pause, const std::string&) -> std::optional<std::string> {
             if (pause == 0) return std::string(R"({"version":2,"profiles":[]})");
             return std::nullopt;
         },
         Outcome::newer, 1},
        {"never done", 0.05,
         [&](int pause, const std::string& whole) -> std::optional<std::string> {
             return part(whole, 0.05 + 0.02 * pause);
         },
         Outcome::keptChanging, LibraryFile::mostRereads},
    };
    const ProfileLibrary library = richLibrary();
    const std::string whole = LibraryFile::encoded(library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path path = folder / "profiles.json";
        // Each write has a time of its own, as a write a moment later has.
        const auto firstWrite = fs::file_time_type::clock::now() - std::chrono::hours(1);
        int writes = 0;
        const auto put = [&](const std::string& text) {
            writeFile(path, text);
            fs::last_write_time(path, firstWrite + std::chrono::seconds(++writes));
        };
        put(part(whole, c.firstPart));
        int pauses = 0;
        std::string lastWritten = part(whole, c.firstPart);
        const auto writerActs = [&](std::chrono::milliseconds pause) {
            EXPECT_EQ(pause, LibraryFile::settlePause);
            if (std::optional<std::string> text = c.during(pauses++, whole)) {
                if (*text == removed) {
                    fs::remove(path);
                } else {
                    put(*text);
                    lastWritten = *text;
                }
            }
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
        EXPECT_EQ(pauses, c.pauses);
        switch (c.outcome) {
            case Outcome::loaded:
                EXPECT_EQ(loaded, library);
                EXPECT_EQ(listing(folder.path()), "profiles.json\n");
                break;
            case Outcome::empty:
                EXPECT_EQ(loaded, ProfileLibrary());
                EXPECT_EQ(listing(folder.path()), "");
                break;
            case Outcome::damaged:
                EXPECT_EQ(failure, "damaged");
                EXPECT_EQ(listing(folder.path()), std::string(damagedName) + "\n");
                EXPECT_EQ(readFile(folder / damagedName), lastWritten);
                break;
            case Outcome::keptChanging:
                EXPECT_EQ(failure, "The file kept changing while it was read");
                EXPECT_EQ(listing(folder.path()), "profiles.json\n");
                EXPECT_EQ(readFile(path), lastWritten);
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
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(loading.get(), "Not a regular file");
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");
}

TEST(LibraryFile, ALinkedLibraryStaysALinkAfterASave) {
    TempFolder folder;
    writeFile(folder / "dotfiles" / "profiles.json", "{}");
    fs::create_directories(folder / "Quorvel");
    fs::create_symlink("../dotfiles/profiles.json", folder / "Quorvel" / "profiles.json");
    LibraryFile file(folder / "Quorvel" / "profiles.json");
    ProfileLibrary library;
    library.version = 1;
    file.save(library);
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
        const ProfileLibrary saved = library;
        const std::string before = readFile(file.url());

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
        EXPECT_TRUE(fs::is_directory(folder / "data"));
        EXPECT_FALSE(fs::exists(folder / "data" / "Quorvel"));
    }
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

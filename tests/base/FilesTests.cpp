#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/Files.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/RenameCannotRefuse.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms permissionsOf(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::all;
}

// The error code a failing call throws; 0 when it does not throw.
template <typename Call>
int errorOf(Call call) {
    try {
        call();
    } catch (const fs::filesystem_error& error) {
        return error.code().value();
    }
    return 0;
}

TEST(Files, ReadWholeGivesEveryByteAndRefusesWhatIsNoFile) {
    TempFolder folder;
    const std::string bytes = std::string("one\0two\n", 8) + std::string(200000, 'x');
    put(folder / "file", bytes);
    EXPECT_EQ(files::readWhole(folder / "file", "read"), bytes);
    put(folder / "empty", "");
    EXPECT_EQ(files::readWhole(folder / "empty", "read"), "");

    EXPECT_EQ(errorOf([&] { files::readWhole(folder / "missing", "read"); }), ENOENT);
    // A folder or FIFO is refused at once: the open does not wait for a writer.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const fs::path& notAFile : {folder.path(), folder / "fifo"}) {
        try {
            files::readBytes(notAFile, "read");
            ADD_FAILURE() << notAFile;
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), files::notRegularFile()) << notAFile;
        }
    }
}

// An in-place parse reads past the text's end: the spare room is zeros, and stays so when the
// text is moved, a short text (a string's inline buffer) included, in a string and in pages of
// its own alike. The sizes sit on either side of a page and of a large page.
TEST(Files, ReadWholeKeepsZerosPastTheEndThroughAMove) {
    constexpr std::size_t spare = 64;
    constexpr std::size_t largePage = 2 * 1024 * 1024;
    TempFolder folder;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, std::size_t{4095}, std::size_t{4096},
          largePage - spare - 1, largePage, std::size_t{3 * 1024 * 1024 + 17}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
        put(folder / "file", bytes);
        struct stat info {};
        std::string read = files::readWhole(folder / "file", "read", spare, info);
        const std::string moved = std::move(read);
        EXPECT_EQ(moved, bytes);
        EXPECT_EQ(std::string_view(moved.data() + moved.size(), spare), std::string(spare, '\0'));
        EXPECT_EQ(info.st_size, static_cast<off_t>(size));

        struct stat pagesInfo {};
        files::PageBuffer pages =
            files::readWholeInPages(folder / "file", "read", spare, pagesInfo);
        const files::PageBuffer movedPages = std::move(pages);
        EXPECT_EQ(pages.size(), 0u);
        EXPECT_EQ(movedPages.view(), bytes);
        EXPECT_EQ(std::string_view(movedPages.data() + size, spare), std::string(spare, '\0'));
        EXPECT_EQ(pagesInfo.st_size, static_cast<off_t>(size));
    }
    EXPECT_EQ(errorOf([&] {
                  struct stat info {};
                  files::readWholeInPages(folder / "missing", "read", spare, info);
              }),
              ENOENT);
}

// A file that grew after its size was taken makes the read take more room: what was read before
// stays, across the step from small pages to large ones too.
TEST(Files, PageBufferKeepsItsBytesWhenItGrows) {
    files::PageBuffer buffer(5000);
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer.data()[i] = static_cast<char>(i % 251);
    const std::string before(buffer.view());
    buffer.resize(3 * 1024 * 1024);
    EXPECT_EQ(buffer.view().substr(0, before.size()), before);
    buffer.resize(10);
    EXPECT_EQ(buffer.view(), before.substr(0, 10));
}

TEST(Files, ReplaceKeepsThePermissionsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const fs::path file = folder / "sub" / "data.json";
    files::replaceAtomically(file, "first", 0640, "write");  // the folder is made
    EXPECT_EQ(contentOf(file), "first");
    EXPECT_EQ(permissionsOf(file),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    files::replaceAtomically(file, "", 0644, "write");
    EXPECT_EQ(contentOf(file), "");
    EXPECT_EQ(permissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(namesIn(folder / "sub"), std::vector<std::string>{"data.json"});
}

// The check sees the new bytes complete on the disk, beside the old file still in its place;
// a check that throws keeps the old file and leaves no temporary behind.
TEST(Files, ACheckBeforeTheReplaceDecidesWhetherTheNewBytesTakeThePlace) {
    TempFolder folder;
    const fs::path file = folder / "profiles.json";
    put(file, "{\"version\":1}\n");
    const std::string bytes = "{\n  \"version\" : 2\n}\n";
    struct Refused {};
    for (const bool accept : {false, true}) {
        std::vector<std::string> seen;
        const auto check = [&] {
            for (const std::string& name : namesIn(folder.path())) {
                seen.push_back(contentOf(folder / name));
            }
            if (!accept) throw Refused{};
        };
        if (accept) {
            files::replaceAtomically(file, bytes, 0644, "write", check);
        } else {
            EXPECT_THROW(files::replaceAtomically(file, bytes, 0644, "write", check), Refused);
        }
        // By name: the hidden temporary first, then the old file, still whole.
        EXPECT_EQ(seen, (std::vector<std::string>{bytes, "{\"version\":1}\n"})) << accept;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"profiles.json"}) << accept;
        EXPECT_EQ(contentOf(file), accept ? bytes : "{\"version\":1}\n") << accept;
    }
}

TEST(Files, AFailedReplaceLeavesTheFileAsItWas) {
    TempFolder folder;
    put(folder / "data.json", "kept");
    // The name is taken by a folder, which rename() cannot replace with a file.
    fs::create_directories(folder / "taken" / "inside");
    EXPECT_NE(errorOf([&] { files::replaceAtomically(folder / "taken", "new", 0644, "w"); }), 0);
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inside"));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"data.json", "taken"}));
    // A folder that cannot be made (a file stands in its place) fails before anything is written.
    EXPECT_NE(errorOf([&] { files::replaceAtomically(folder / "data.json" / "x", "", 0644, "w"); }),
              0);
    EXPECT_EQ(contentOf(folder / "data.json"), "kept");
}

// What `call` throws in a child process that may write no file beyond 16 bytes (as on a full
// disk, but as root too): "<error code> <path named>", or what went wrong instead.
std::string failureBeyondSixteenBytes(const std::function<void()>& call) {
    int answer[2];
    if (::pipe(answer) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        std::string said = "no failure";
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) said = "no limit";
        try {
            if (said == "no failure") call();
        } catch (const fs::filesystem_error& error) {
            said = std::to_string(error.code().value()) + " " + error.path1().string() +
                   (error.path2().empty() ? "" : " and " + error.path2().string());
        } catch (...) {
            said = "another error";
        }
        (void)!::write(answer[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = ::read(answer[0], chunk, sizeof chunk)) > 0;) said.append(chunk, got);
    ::close(answer[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

// A write that fails on the way names the file the caller asked for, not the hidden temporary
// name, which is gone when the user reads of it; and it leaves nothing behind.
TEST(Files, AFailedWriteNamesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string bytes(4096, 'x');
    put(folder / "prefs" / "com.apple.dock.plist", "kept");
    fs::create_directories(folder / "target");
    put(folder / "target" / "profiles.json", "kept");
    fs::create_symlink(folder / "target" / "profiles.json", folder / "prefs" / "profiles.json");
    const struct {
        const char* name;
        std::function<void()> call;
        fs::path named;
    } cases[] = {
        {"replace",
         [&] {
             files::replaceAtomically(folder / "prefs" / "com.apple.dock.plist", bytes, 0600, "w");
         },
         folder / "prefs" / "com.apple.dock.plist"},
        {"replace a new file",
         [&] { files::replaceAtomically(folder / "prefs" / "new.plist", bytes, 0600, "w"); },
         folder / "prefs" / "new.plist"},
        {"replace through a link",
         [&] { files::replaceAtomically(folder / "prefs" / "profiles.json", bytes, 0644, "w"); },
         folder / "target" / "profiles.json"},
        {"publish", [&] { files::publish(folder / "prefs" / "backup.plist", bytes, "w"); },
         folder / "prefs" / "backup.plist"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureBeyondSixteenBytes(c.call), std::to_string(EFBIG) + " " + c.named.string())
            << c.name;
    }
    EXPECT_EQ(namesIn(folder / "prefs"),
              (std::vector<std::string>{"com.apple.dock.plist", "profiles.json"}));
    EXPECT_EQ(namesIn(folder / "target"), std::vector<std::string>{"profiles.json"});
    EXPECT_EQ(contentOf(folder / "prefs" / "com.apple.dock.plist"), "kept");
    EXPECT_EQ(contentOf(folder / "target" / "profiles.json"), "kept");
}

TEST(Files, PublishNeverReplacesAFile) {
    TempFolder folder;
    files::publish(folder / "backups" / "one.plist", "first", "save");
    EXPECT_EQ(contentOf(folder / "backups" / "one.plist"), "first");

    EXPECT_EQ(errorOf([&] { files::publish(folder / "backups" / "one.plist", "second", "save"); }),
              EEXIST);
    EXPECT_EQ(contentOf(folder / "backups" / "one.plist"), "first");
    EXPECT_EQ(namesIn(folder / "backups"), std::vector<std::string>{"one.plist"});

    // A link left at the name, even one leading nowhere, is a name taken: nothing is written
    // where it leads.
    fs::create_symlink(folder / "elsewhere.plist", folder / "backups" / "two.plist");
    EXPECT_EQ(errorOf([&] { files::publish(folder / "backups" / "two.plist", "third", "save"); }),
              EEXIST);
    EXPECT_FALSE(fs::exists(folder / "elsewhere.plist"));
    EXPECT_EQ(namesIn(folder / "backups"), (std::vector<std::string>{"one.plist", "two.plist"}));
}

// On every file system, whether or not its rename can refuse to replace: a name taken, even by a
// link that leads nowhere, is never replaced, and a free one is taken by the one file. A move to
// anyone's name, where the rename cannot refuse, moves nothing at all (below).
TEST(Files, MovesToAFreeNameNeverReplaceAFile) {
    const struct Way {
        const char* name;
        bool (*move)(const fs::path&, const fs::path&, std::string_view);
        bool canRefuse;
    } ways[] = {{"moveAside", files::moveAside, true},
                {"moveAside", files::moveAside, false},
                {"moveToFreeName", files::moveToFreeName, true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.name) + (way.canRefuse ? "" : ", rename cannot refuse"));
        std::optional<RenameCannotRefuse> cannotRefuse;
        if (!way.canRefuse) cannotRefuse.emplace();
        TempFolder folder;
        put(folder / "damaged", "{\"version\":1,\"profiles\":[");
        put(folder / "taken", "another program's library");
        fs::create_symlink(folder / "nowhere", folder / "dangling");
        EXPECT_FALSE(way.move(folder / "damaged", folder / "taken", "move"));
        EXPECT_FALSE(way.move(folder / "damaged", folder / "dangling", "move"));
        EXPECT_EQ(contentOf(folder / "damaged"), "{\"version\":1,\"profiles\":[");
        EXPECT_EQ(contentOf(folder / "taken"), "another program's library");
        EXPECT_FALSE(fs::exists(folder / "nowhere"));

        EXPECT_TRUE(way.move(folder / "damaged", folder / "aside", "move"));
        EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"aside", "dangling", "taken"}));
        EXPECT_EQ(contentOf(folder / "aside"), "{\"version\":1,\"profiles\":[");
        EXPECT_EQ(fs::hard_link_count(folder / "aside"), 1u);
        EXPECT_EQ(errorOf([&] { way.move(folder / "gone", folder / "else", "move"); }), ENOENT);
    }

    RenameCannotRefuse cannotRefuse;
    TempFolder folder;
    put(folder / "aside", "another program's library");
    try {
        files::moveToFreeName(folder / "aside", folder / "profiles.json", "move");
        ADD_FAILURE() << "moved where a file put at the name meanwhile would have been replaced";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), files::cannotMoveWithoutReplacing());
        EXPECT_EQ(error.path1(), folder / "aside");
        EXPECT_EQ(error.path2(), folder / "profiles.json");
    }
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"aside"});
    EXPECT_EQ(contentOf(folder / "aside"), "another program's library");
}

TEST(Files, UserFoldersFollowTheVariablesThenTheHome) {
    struct Case {
        const char* variable;
        fs::path (*folder)();
        const char* belowHome;
    };
    const Case cases[] = {{"XDG_DATA_HOME", files::dataHome, ".local/share"},
                          {"XDG_CONFIG_HOME", files::configHome, ".config"},
                          {"XDG_CACHE_HOME", files::cacheHome, ".cache"}};
    EnvironmentGuard environment;
    environment.set("HOME", "/home/someone");
    EXPECT_EQ(files::homeFolder(), "/home/someone");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        environment.set(c.variable, "/elsewhere");
        EXPECT_EQ(c.folder(), "/elsewhere");
        // A relative or empty value is ignored, as the base-directory rules say.
        for (const char* ignored : {"relative/path", ""}) {
            environment.set(c.variable, ignored);
            EXPECT_EQ(c.folder(), fs::path("/home/someone") / c.belowHome);
        }
        environment.unset(c.variable);
        EXPECT_EQ(c.folder(), fs::path("/home/someone") / c.belowHome);
    }
}

}  // namespace
}  // namespace quorvel::test

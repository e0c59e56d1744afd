// A folder of the user's alone, as another local user could have prepared its place in a shared
// temporary folder: what is taken, what is refused, and that a refused place is left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "base/Files.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// Given to chown as both owner and group; chown takes the number as it is, with no account looked
// up.
constexpr uid_t anotherUser = 65534;

// What lstat tells of a place. The defaults stand for nothing there, so an absent place can be
// compared like the others.
struct Status {
    bool folder = false;
    bool link = false;
    mode_t mode = 0;
    uid_t owner = 0;
};

// Uses lstat, so a link is reported as itself and not as the folder it leads to.
Status statusOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 040700 becomes 0700.
    return {S_ISDIR(info.st_mode), S_ISLNK(info.st_mode), info.st_mode & 07777, info.st_uid};
}

// The chmod is needed because the umask cuts the mode of a new folder: under 022, a wanted 0777
// would come out as 0755.
void makeFolder(const fs::path& path, mode_t mode) {
    fs::create_directory(path);
    ::chmod(path.c_str(), mode);
}

// What privateFolder() makes of a place: the mode of the folder it gives, or the error it throws.
struct Outcome {
    // Empty when the place was refused; `error` is then set.
    std::optional<mode_t> mode;
    std::error_code error;
};

// Turns both ways out of privateFolder() into a value the tests can compare, and checks that the
// path returned, or named by the error, is the place itself. Other exception types pass through
// and fail the test.
Outcome outcomeAt(const fs::path& place, files::OthersMayRead othersMayRead) {
    try {
        EXPECT_EQ(files::privateFolder(place, "make", othersMayRead), place);
        // Read after the call, so a mode that privateFolder() tightened shows up here as the new
        // one.
        return {statusOf(place).mode, {}};
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.path1(), place);
        return {std::nullopt, error.code()};
    }
}

// Runs each arrangement twice, once for each answer to whether others may read, and expects either
// a folder with a given mode or a refusal that changes nothing.
TEST(PrivateFolder, WhatIsAtThePlaceDecides) {
    const bool root = ::getuid() == 0;
    const struct Case {
        const char* name;
        // Gets the shared folder too, since the link cases put or name their target beside the
        // place.
        std::function<void(const fs::path& shared, const fs::path& place)> arrange;
        std::optional<mode_t> othersMayRead;  // the folder's mode, or none when refused
        // Differs from the field above for 0755 and 0711 only: there the folder is still taken,
        // but its mode is brought down to 0700.
        std::optional<mode_t> othersMayNotRead;
        bool needsRoot = false;
    } cases[] = {
        {"nothing yet", [](const fs::path&, const fs::path&) {}, 0700, 0700},
        {"the user's folder", [](const fs::path&, const fs::path& p) { makeFolder(p, 0700); }, 0700,
         0700},
        {"the user's folder, readable by others",
         [](const fs::path&, const fs::path& p) { makeFolder(p, 0755); }, 0755, 0700},
        {"the user's folder, only searchable by others",
         [](const fs::path&, const fs::path& p) { makeFolder(p, 0711); }, 0711, 0700},
        {"the user's folder, writable by its group",
         [](const fs::path&, const fs::path& p) { makeFolder(p, 0770); }, std::nullopt,
         std::nullopt},
        {"a folder writable by everyone",
         [](const fs::path&, const fs::path& p) { makeFolder(p, 0777); }, std::nullopt,
         std::nullopt},
        {"a link to a folder of the user's",
         [](const fs::path& shared, const fs::path& p) {
             // The target is the user's own and has mode 0700, so only the link itself can be the
             // reason for the refusal.
             makeFolder(shared / "elsewhere", 0700);
             fs::create_directory_symlink(shared / "elsewhere", p);
         },
         std::nullopt, std::nullopt},
        {"a link to nothing",
         [](const fs::path& shared, const fs::path& p) {
             fs::create_symlink(shared / "not-yet", p);
         },
         std::nullopt, std::nullopt},
        {"a file", [](const fs::path&, const fs::path& p) { std::ofstream(p) << "x"; },
         std::nullopt, std::nullopt},
        {"another user's folder",
         [](const fs::path&, const fs::path& p) {
             // The mode alone would be accepted, which leaves the owner as the reason to refuse.
             makeFolder(p, 0700);
             // A failed ASSERT returns from this lambda only; the loop below still goes on with
             // the case.
             ASSERT_EQ(::chown(p.c_str(), anotherUser, anotherUser), 0);
         },
         std::nullopt, std::nullopt, true},
        {"another user's folder that others may read",
         [](const fs::path&, const fs::path& p) {
             makeFolder(p, 0755);
             ASSERT_EQ(::chown(p.c_str(), anotherUser, anotherUser), 0);
         },
         std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;  // a folder of another user's takes root to make
        for (const files::OthersMayRead others :
             {files::OthersMayRead::yes, files::OthersMayRead::no}) {
            const bool mayRead = others == files::OthersMayRead::yes;
            SCOPED_TRACE(std::string(c.name) + (mayRead ? "" : ", others may not read"));
            // A new folder for each round, because the call under test may create the place or
            // change its mode.
            TempFolder shared;
            ::chmod(shared.path().c_str(), 01777);
            const fs::path place = shared / "quorvel-1000";
            c.arrange(shared.path(), place);
            // Taken after the arrangement and before the call, or the comparison at the end would
            // prove nothing.
            const Status before = statusOf(place);

            const Outcome outcome = outcomeAt(place, others);
            const std::optional<mode_t> expected = mayRead ? c.othersMayRead : c.othersMayNotRead;
            EXPECT_EQ(outcome.mode, expected);
            if (expected) {
                // Also holds for the folders left at 0755 and 0711, so isPrivateFolder() allows
                // reading and searching by others.
                EXPECT_TRUE(files::isPrivateFolder(place));
                EXPECT_EQ(statusOf(place).owner, ::getuid());
                continue;
            }
            EXPECT_EQ(outcome.error, files::notPrivateFolder());
            EXPECT_FALSE(files::isPrivateFolder(place));
            // Refused, the place is left as it was.
            const Status after = statusOf(place);
            EXPECT_EQ(after.folder, before.folder);
            // Shows that a refused link was not replaced by a folder.
            EXPECT_EQ(after.link, before.link);
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
        }
    }
}

// A missing parent is an error and is not created on the way. The system's own error must come
// through here, distinct from notPrivateFolder().
TEST(PrivateFolder, APlaceThatCannotBeMadeSaysWhy) {
    TempFolder shared;
    EXPECT_EQ(outcomeAt(shared / "missing" / "quorvel-1000", files::OthersMayRead::yes).error,
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(outcomeAt("", files::OthersMayRead::yes).error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(files::notPrivateFolder().message(), "Not a folder only this user can reach");
    EXPECT_FALSE(files::isPrivateFolder(""));
    EXPECT_FALSE(files::isPrivateFolder(shared / "missing"));
}

TEST(PrivateFolder, TheTemporaryOneIsTheUsersInTheTemporaryFolder) {
    TempFolder shared;
    ::chmod(shared.path().c_str(), 01777);
    EnvironmentGuard environment;
    environment.set("TMPDIR", shared.path().string());
    // The name ends in the user's number, such as quorvel-1000 for user 1000, so users sharing the
    // folder get separate places.
    const fs::path own = shared / ("quorvel-" + std::to_string(::getuid()));
    EXPECT_EQ(files::privateTemporaryFolder("make"), own);
    EXPECT_EQ(statusOf(own).mode, 0700u);

    // Taken first by someone else's way of making it open to all: refused, left as it is.
    ::chmod(own.c_str(), 0777);
    try {
        // The folder now exists from the first call, so this one has to judge it afresh.
        files::privateTemporaryFolder("make");
        ADD_FAILURE() << "a folder writable by everyone was taken";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), files::notPrivateFolder());
        EXPECT_EQ(error.path1(), own);
    }
    // Still 0777: the mode was not quietly repaired before the refusal.
    EXPECT_EQ(statusOf(own).mode, 0777u);
}

}  // namespace
}  // namespace quorvel::test

// The library file and other programs: a file another program wrote after Quorvel read or wrote
// its own is never replaced nor set aside as damaged, and what Quorvel had to save goes beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/Files.h"
#include "bench/LibraryFixture.h"
#include "core/profiles/LibraryFile.h"
#include "tests/profiles/ProfileTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/RenameCannotRefuse.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::listing;
using test::readFile;
using test::TempFolder;
using test::writeFile;

using test::stampTime;

LibraryFile fileAt(const fs::path& path) {
    return LibraryFile(
        path, [] { return stampTime; }, [](std::chrono::milliseconds) {});
}

// A library as users have them: Docks of different sizes, names of several scripts and lengths.
ProfileLibrary usersLibrary(int profiles, const std::string& prefix = "") {
    ProfileLibrary library = bench::libraryOf(profiles, [](int i) { return 3 + (i * 7) % 23; });
    for (int i = 0; i < profiles; ++i) {
        library.profiles[static_cast<std::size_t>(i)].name =
            prefix + (i % 3 == 0 ? bench::longName(i) : "Profil " + std::to_string(i) + " – été");
    }
    return library;
}

// Another program's step on a thread of its own, taken once `go` is set and up to 20 us later
// (spun, not slept, so that the moment is that fine), to land anywhere in what the test races.
std::thread afterGoAndAMoment(std::atomic<bool>& go, std::mt19937& random,
                              std::function<void()> step) {
    const std::chrono::nanoseconds delay(std::uniform_int_distribution<int>(0, 20000)(random));
    return std::thread([&go, delay, step = std::move(step)] {
        while (!go) std::this_thread::yield();
        const auto until = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < until) {
        }
        step();
    });
}

// How many of the load's pauses a file that does not decode must stay the same to be judged.
constexpr int pausesToJudge = LibraryFile::quietTime / LibraryFile::settlePause;

// Writes `text` under a name of its own and renames it over `path`, as sync tools do.
void renameOver(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.parent_path() / ".sync-tool.tmp";
    writeFile(temporary, text);
    fs::rename(temporary, path);
}

// Writes `text` into the file itself, cut to nothing first, as editors do.
void writeInPlace(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// Gives the file the modification time it had, as a copy that keeps times does.
void setModified(const fs::path& path, const struct timespec& time) {
    const struct timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec modifiedOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mtim;
}

// An hour ago: a file that has been there for a while, whose status alone tells it apart.
void ageFile(const fs::path& path) {
    struct timespec time = modifiedOf(path);
    time.tv_sec -= 3600;
    setModified(path, time);
}

// What another program does to the file after Quorvel read it, and whether that is a change.
struct Writer {
    const char* what;
    std::function<void(const fs::path& path, const std::string& ours, const std::string& theirs)>
        act;
    bool changes;
    // Only a write within the same tick of the file system's clock as Quorvel's own keeps the
    // time: it is met only by a file written just now.
    bool sameTick = false;
};

// Changes one letter of our text, at the place `at` finds, in the file itself and within the
// same tick of the file system's clock as our write: only the bytes tell it.
std::function<void(const fs::path&, const std::string&, const std::string&)> sameTickChange(
    std::function<std::size_t(const std::string&)> at) {
    return [at](const fs::path& path, const std::string& ours, const std::string&) {
        const struct timespec before = modifiedOf(path);
        std::string changed = ours;
        changed[at(changed)] = 'p';
        writeInPlace(path, changed);
        setModified(path, before);
    };
}

std::vector<Writer> writers() {
    return {
        {"nothing", [](const fs::path&, const std::string&, const std::string&) {}, false},
        {"a touch",
         [](const fs::path& path, const std::string&, const std::string&) {
             fs::last_write_time(path, fs::file_time_type::clock::now());
         },
         false},
        {"the same bytes renamed over it",
         [](const fs::path& path, const std::string& ours, const std::string&) {
             renameOver(path, ours);
         },
         false},
        {"another library renamed over it",
         [](const fs::path& path, const std::string&, const std::string& theirs) {
             renameOver(path, theirs);
         },
         true},
        {"another library written in place",
         [](const fs::path& path, const std::string&, const std::string& theirs) {
             writeInPlace(path, theirs);
         },
         true},
        {"bytes of the same size written in place within the same tick",
         sameTickChange([](const std::string& text) { return text.find("Profil 1 "); }), true,
         true},
        {"bytes of the same size written in place within the same tick, near the end",
         sameTickChange([](const std::string& text) { return text.rfind("Profil "); }), true, true},
        {"removed",
         [](const fs::path& path, const std::string&, const std::string&) { fs::remove(path); },
         true},
    };
}

TEST(LibraryChangedElsewhere, TheIdentityTellsAnotherProgramsChangeFromNone) {
    // Long enough that the file is looked at in several blocks.
    const ProfileLibrary ours = usersLibrary(90);
    const std::string theirs = LibraryFile::encoded(usersLibrary(90, "Theirs "));
    ASSERT_GT(LibraryFile::encoded(ours).size(), 2 * LibraryIdentity::Hasher::blockSize);
    for (const Writer& writer : writers()) {
        for (bool settled : {true, false}) {
            if (settled && writer.sameTick) continue;
            SCOPED_TRACE(std::string(writer.what) +
                         (settled ? ", written long ago" : ", just now"));
            TempFolder folder;
            const LibraryFile file = fileAt(folder / "profiles.json");
            file.save(ours);
            if (settled) ageFile(file.url());
            const LibraryFile::Loaded read = file.loadWithIdentity();
            ASSERT_EQ(read.library, ours);
            writer.act(file.url(), LibraryFile::encoded(ours), theirs);
            EXPECT_EQ(read.identity.stillAt(file.url()), !writer.changes);
        }
    }

    TempFolder folder;
    const LibraryFile file = fileAt(folder / "profiles.json");
    const LibraryFile::Identity none = file.loadWithIdentity().identity;
    EXPECT_FALSE(none.present());
    EXPECT_TRUE(none.stillAt(file.url()));
    writeFile(file.url(), theirs);
    EXPECT_FALSE(none.stillAt(file.url()));
}

TEST(LibraryChangedElsewhere, ASaveNeverReplacesAFileChangedSinceAndLeavesNoTemporary) {
    const ProfileLibrary ours = usersLibrary(9);
    ProfileLibrary edited = ours;
    edited.rename(edited.profiles[4].id, "Renamed by Quorvel");
    const std::string theirs = LibraryFile::encoded(usersLibrary(9, "Theirs "));
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.what);
        TempFolder folder;
        const LibraryFile file = fileAt(folder / "profiles.json");
        file.save(ours);
        const LibraryFile::Identity known = file.loadWithIdentity().identity;
        writer.act(file.url(), LibraryFile::encoded(ours), theirs);
        const std::string before = fs::exists(file.url()) ? readFile(file.url()) : "<none>";
        const std::string filesBefore = listing(folder.path());
        if (writer.changes) {
            try {
                file.save(edited, known);
                ADD_FAILURE() << "saved over it";
            } catch (const LibraryFileError& error) {
                EXPECT_EQ(error, LibraryFileError::changedElsewhere());
            }
            EXPECT_EQ(fs::exists(file.url()) ? readFile(file.url()) : "<none>", before);
            EXPECT_EQ(listing(folder.path()), filesBefore);
        } else {
            const LibraryFile::Identity written = file.save(edited, known);
            EXPECT_EQ(file.load(), edited);
            EXPECT_TRUE(written.stillAt(file.url()));
            EXPECT_FALSE(known.stillAt(file.url()));
            EXPECT_EQ(listing(folder.path()), "profiles.json\n");
        }
    }

    // Known to be missing: a file that appeared meanwhile is never replaced.
    TempFolder folder;
    const LibraryFile file = fileAt(folder / "profiles.json");
    const LibraryFile::Identity none = file.loadWithIdentity().identity;
    writeFile(file.url(), theirs);
    EXPECT_THROW(file.save(edited, none), LibraryFileError);
    EXPECT_EQ(readFile(file.url()), theirs);
    EXPECT_EQ(listing(folder.path()), "profiles.json\n");
    fs::remove(file.url());
    EXPECT_TRUE(file.save(edited, none).stillAt(file.url()));
    EXPECT_EQ(file.load(), edited);
}

TEST(LibraryChangedElsewhere, ASaveBesideTakesAFreeNameOfItsOwnAndReadsBack) {
    test::EnvironmentGuard environment;
    environment.set("TZ", "Europe/Zurich");
    TempFolder folder;
    const LibraryFile file = fileAt(folder / "profiles.json");
    const std::string theirs = LibraryFile::encoded(usersLibrary(4, "Theirs "));
    writeFile(file.url(), theirs);
    const std::string stem = "profiles (Quorvel 2026-12-15 12.31.30";
    writeFile(folder / (stem + " 2).json"), "someone else's");
    const ProfileLibrary ours = usersLibrary(6);
    for (const char* expected : {").json", " 3).json"}) {
        EXPECT_EQ(file.saveBeside(ours), folder / (stem + expected));
        EXPECT_EQ(fileAt(folder / (stem + expected)).load(), ours);
    }
    EXPECT_EQ(readFile(file.url()), theirs);
    EXPECT_EQ(readFile(folder / (stem + " 2).json")), "someone else's");
    EXPECT_EQ(listing(folder.path()),
              "profiles (Quorvel 2026-12-15 12.31.30 2).json\n"
              "profiles (Quorvel 2026-12-15 12.31.30 3).json\n"
              "profiles (Quorvel 2026-12-15 12.31.30).json\n"
              "profiles.json\n");
}

// A file put in the place of one that did not decode, after the last reading and before the move
// aside: the moment between the two is where the clock is asked for the damaged name's stamp.
TEST(LibraryChangedElsewhere, AFileThatTookTheDamagedOnesPlaceIsNeitherSetAsideNorLost) {
    const ProfileLibrary good = usersLibrary(5);
    const std::string goodText = LibraryFile::encoded(good);
    const std::function<void(const fs::path&)> writers[] = {
        [&](const fs::path& path) { renameOver(path, goodText); },
        [&](const fs::path& path) { writeInPlace(path, goodText); },
    };
    for (const auto& write : writers) {
        TempFolder folder;
        const fs::path path = folder / "profiles.json";
        writeFile(path, "{\"version\":1,\"profiles\":[");
        int pauses = 0;
        int stampsSincePause = 0;
        const LibraryFile file(
            path,
            [&] {
                // The last look finds the file as it was and reads nothing; the move aside
                // asks for the time first.
                if (pauses == pausesToJudge && ++stampsSincePause == 1) write(path);
                return stampTime;
            },
            [&](std::chrono::milliseconds) {
                ++pauses;
                stampsSincePause = 0;
            });
        EXPECT_EQ(file.load(), good);
        EXPECT_EQ(listing(folder.path()), "profiles.json\n");
        EXPECT_EQ(readFile(path), goodText);
    }
}

// Another program renames good libraries over the file while loads judge a damaged one: a good
// library is never removed nor kept as the damaged copy, whichever comes first.
TEST(LibraryChangedElsewhere, RenamesRacingTheMoveAsideLoseNoGoodLibrary) {
    const std::string damaged = "{\"version\":1,\"profiles\":[{\"name\":";
    const std::string goodText = LibraryFile::encoded(usersLibrary(3));
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        const fs::path path = folder / "profiles.json";
        writeFile(path, damaged);
        writeFile(folder / ".good", goodText);
        std::atomic<bool> go = false;
        std::thread writer =
            afterGoAndAMoment(go, random, [&] { fs::rename(folder / ".good", path); });
        int pauses = 0;
        const LibraryFile file(
            path, [] { return stampTime; },
            [&](std::chrono::milliseconds) {
                if (++pauses == pausesToJudge) go = true;
            });
        bool judged = false;
        try {
            EXPECT_EQ(LibraryFile::encoded(file.load()), goodText);
        } catch (const LibraryFileError& error) {
            judged = true;
            EXPECT_EQ(readFile(error.movedTo()), damaged);
        }
        go = true;
        writer.join();
        EXPECT_EQ(readFile(path), goodText);
        EXPECT_EQ(listing(folder.path()),
                  judged ? "profiles (damaged 2026-12-15T11-31-30Z).json\nprofiles.json\n"
                         : "profiles.json\n");
        if (::testing::Test::HasFailure()) break;
    }
}

// Side names taken by earlier damaged copies, one of them now a link that leads nowhere: the
// damaged library goes to the first free one and nothing there is replaced, also where the
// rename cannot refuse to replace and the names are looked at first.
TEST(LibraryChangedElsewhere, ADamagedLibraryIsMovedOnlyToAFreeSideName) {
    const std::string damaged = "{\"version\":1,\"profiles\":[{\"name\":\"Büro\",\"layout\":";
    const std::string stem = "profiles (damaged 2026-12-15T11-31-30Z";
    for (const bool canRefuse : {true, false}) {
        SCOPED_TRACE(canRefuse ? "rename can refuse" : "rename cannot refuse");
        std::optional<test::RenameCannotRefuse> cannotRefuse;
        if (!canRefuse) cannotRefuse.emplace();
        TempFolder folder;
        writeFile(folder / "profiles.json", damaged);
        writeFile(folder / (stem + ").json"), "[]");
        fs::create_symlink(folder / "moved away.json", folder / (stem + " 2).json"));
        try {
            fileAt(folder / "profiles.json").load();
            ADD_FAILURE() << "a damaged library loaded";
        } catch (const LibraryFileError& error) {
            EXPECT_EQ(error.movedTo(), folder / (stem + " 3).json"));
        }
        EXPECT_EQ(readFile(folder / (stem + ").json")), "[]");
        EXPECT_TRUE(fs::is_symlink(folder / (stem + " 2).json")));
        EXPECT_FALSE(fs::exists(folder / "moved away.json"));
        EXPECT_EQ(readFile(folder / (stem + " 3).json")), damaged);
        EXPECT_EQ(listing(folder.path()),
                  stem + " 2).json\n" + stem + " 3).json\n" + stem + ").json\n");
    }
}

// Where the rename cannot refuse to replace: a sync tool puts its library in the damaged one's
// place just before the move aside, keeping the damaged one as a conflict copy; meanwhile a third
// program puts its library at the name whenever it is free. Nothing can be put back there without
// the risk of replacing the third, so the load stops, and all three libraries are kept.
TEST(LibraryChangedElsewhere, APutBackWhereTheRenameCannotRefuseLosesNoThirdLibrary) {
    const std::string damaged = "{\"version\":1,\"profiles\":[{\"name\":\"Work\"";
    const std::string synced = LibraryFile::encoded(usersLibrary(4));
    const std::string third = LibraryFile::encoded(usersLibrary(2));
    const std::string aside = "profiles (damaged 2026-12-15T11-31-30Z).json";
    test::RenameCannotRefuse cannotRefuse;
    std::mt19937 random(20261218);
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        const fs::path path = folder / "profiles.json";
        writeFile(path, damaged);
        writeFile(folder / ".synced", synced);
        writeFile(folder / ".third", third);
        std::atomic<bool> go = false;
        std::thread writer = afterGoAndAMoment(go, random, [&] {
            // Never over a file: when the name is taken, the library stays where it was made.
            ::renameat2(AT_FDCWD, (folder / ".third").c_str(), AT_FDCWD, path.c_str(),
                        RENAME_NOREPLACE);
        });
        int pauses = 0;
        int stampsSincePause = 0;
        const LibraryFile file(
            path,
            [&] {
                // The last look finds the file as it was and reads nothing; the move aside
                // asks for the time first.
                if (pauses == pausesToJudge && ++stampsSincePause == 1) {
                    fs::rename(path, folder / "profiles (conflict).json");
                    fs::rename(folder / ".synced", path);
                    go = true;
                }
                return stampTime;
            },
            [&](std::chrono::milliseconds) {
                ++pauses;
                stampsSincePause = 0;
            });
        const auto which = [&](const std::string& text) {
            return text == damaged  ? "the damaged library"
                   : text == synced ? "the synced library"
                   : text == third  ? "the third library"
                                    : "something else";
        };
        try {
            file.load();
            ADD_FAILURE() << "the synced library was put back where the third could be replaced";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.code(), files::cannotMoveWithoutReplacing()) << error.what();
            EXPECT_EQ(error.path1(), folder / aside);
            EXPECT_EQ(error.path2(), path);
            EXPECT_STREQ(which(readFile(folder / aside)), "the synced library");
        }
        go = true;
        writer.join();
        std::multiset<std::string> kept;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            kept.insert(which(readFile(entry.path())));
        }
        EXPECT_EQ(kept, (std::multiset<std::string>{"the damaged library", "the synced library",
                                                    "the third library"}));
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace quorvel

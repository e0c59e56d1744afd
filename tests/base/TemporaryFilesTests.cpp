/*
 * Fills a folder with names close to those of temporary files and checks that
 * removeStaleTemporaries() deletes just the one that is a regular file, old enough, and made of
 * the prefix plus six letters or digits. Each other entry breaks one of these conditions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <fstream>

#include "base/Files.h"
#include "tests/support/TempFolder.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Sets the modification time after the stream has closed, as writing would renew it.
void makeFile(const fs::path& file, std::time_t modified) {
    std::ofstream(file) << "partial";
    utimbuf times{modified, modified};
    ::utime(file.c_str(), &times);
}

TEST(StaleTemporaries, OnlyOurStaleNamesGo) {
    test::TempFolder folder;
    // Two minutes back has to count as stale.
    const std::time_t old = std::time(nullptr) - 120;
    makeFile(folder / ".profiles.json.a1B2c3", old);                 // ours, stale
    makeFile(folder / ".profiles.json.Zz9Yy8", std::time(nullptr));  // ours, a write may own it
    makeFile(folder / ".profiles.json.abc", old);                    // not six characters
    makeFile(folder / ".profiles.json.a1B2c3d", old);                // seven
    makeFile(folder / ".profiles.json.a1-2c3", old);                 // not mkstemp's alphabet
    makeFile(folder / "profiles.json", old);                         // the file itself
    makeFile(folder / ".other.json.a1B2c3", old);                    // another prefix
    fs::create_directory(folder / ".profiles.json.dirABC");          // a folder of that name
    // The name fits and the target is old, so following the link would make it look stale.
    fs::create_symlink(folder / "profiles.json", folder / ".profiles.json.linkAB");

    EXPECT_EQ(files::removeStaleTemporaries(folder.path(), ".profiles.json."), 1u);
    EXPECT_FALSE(fs::exists(folder / ".profiles.json.a1B2c3"));
    for (const char* kept : {".profiles.json.Zz9Yy8", ".profiles.json.abc",
                             ".profiles.json.a1B2c3d", ".profiles.json.a1-2c3", "profiles.json",
                             ".other.json.a1B2c3", ".profiles.json.dirABC"}) {
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    }
    // fs::exists() would follow the link; this looks at the link itself.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / ".profiles.json.linkAB")));
    // A missing folder counts as nothing removed, not as an error.
    EXPECT_EQ(files::removeStaleTemporaries(folder / "missing", ".profiles.json."), 0u);
}

}  // namespace
}  // namespace quorvel

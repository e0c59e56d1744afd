// The library file's text put together from each profile's kept text: it must be the text of
// the whole library written afresh, whatever changed and was reported in between.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dock/CodingError.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/LibraryTextCache.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

ProfileLibrary richLibrary() {
    ProfileLibrary library = test::richLibrary();
    library.profiles.push_back(test::makeProfile("Ünïcode"));
    return library;
}

TEST(LibraryTextCache, AssembledTextIsTheWholeLibrarysText) {
    ProfileLibrary noActive = richLibrary();
    noActive.activeID.reset();
    ProfileLibrary sharedIDs = richLibrary();
    sharedIDs.profiles[1].id = sharedIDs.profiles[2].id;
    ProfileLibrary older = richLibrary();
    older.version = 0;
    const std::vector<std::pair<const char*, ProfileLibrary>> cases = {
        {"rich", richLibrary()},   {"empty", ProfileLibrary()}, {"no active", noActive},
        {"shared ids", sharedIDs}, {"other version", older},
    };
    for (const auto& [name, library] : cases) {
        LibraryTextCache cache;
        EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library)) << name;
        // The second time from kept pieces.
        EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library)) << name;
    }
}

TEST(LibraryTextCache, OnlyReportedProfilesAreEncodedAgain) {
    ProfileLibrary library = richLibrary();
    LibraryTextCache cache;
    const LibraryTextCache::Snapshot before = cache.snapshot(library);

    // A switch changes only the active profile: every piece is reused.
    library.activeID = library.profiles[2].id;
    const LibraryTextCache::Snapshot switched = cache.snapshot(library);
    EXPECT_EQ(switched.profiles, before.profiles);
    EXPECT_EQ(switched.text(), LibraryFile::encoded(library));

    library.profiles[1].name = "Renamed";
    cache.changed(library.profiles[1].id);
    std::swap(library.profiles[0], library.profiles[2]);  // a move needs no report
    const LibraryTextCache::Snapshot edited = cache.snapshot(library);
    EXPECT_EQ(edited.text(), LibraryFile::encoded(library));
    EXPECT_EQ(edited.profiles[0], before.profiles[2]);
    EXPECT_NE(edited.profiles[1], before.profiles[1]);

    // A profile gone and another come back under its identifier: the report makes it new.
    const Profile gone = library.profiles[0];
    library.profiles.erase(library.profiles.begin());
    cache.changed(gone.id);
    EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library));
    Profile back = test::makeProfile("Back");
    back.id = gone.id;
    library.profiles.push_back(back);
    cache.changed(back.id);
    EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library));
}

TEST(LibraryTextCache, ProfilesSharingAnIdentifierAreNeverMixedUp) {
    ProfileLibrary library = richLibrary();
    library.profiles[2].id = library.profiles[1].id;
    LibraryTextCache cache;
    cache.snapshot(library);
    // The two swap places: nothing to report for a move, and nothing kept for either.
    std::swap(library.profiles[1], library.profiles[2]);
    EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library));
}

TEST(LibraryTextCache, AValueTheFileCannotHoldFailsAndTheRestIsKept) {
    ProfileLibrary library = richLibrary();
    LibraryTextCache cache;
    const LibraryTextCache::Snapshot before = cache.snapshot(library);
    library.profiles[1].layout.values["tilesize"] = PlistValue::real(std::nan(""));
    cache.changed(library.profiles[1].id);
    EXPECT_THROW(cache.snapshot(library), EncodingError);
    library.profiles[1].layout.values["tilesize"] = PlistValue::real(48);
    cache.changed(library.profiles[1].id);
    const LibraryTextCache::Snapshot after = cache.snapshot(library);
    EXPECT_EQ(after.text(), LibraryFile::encoded(library));
    EXPECT_EQ(after.profiles[0], before.profiles[0]);
}

TEST(LibraryTextCache, ManyProfilesComeOutInOrderAfterAFailureToo) {
    // Enough profiles to be encoded in several parts at once.
    ProfileLibrary library;
    for (int i = 0; i < 100; ++i) {
        library.profiles.push_back(test::makeProfile("Profile " + std::to_string(i)));
    }
    library.activeID = library.profiles[50].id;
    LibraryTextCache cache;
    EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library));

    for (std::size_t bad : {10, 90}) {
        library.profiles[bad].layout.values["tilesize"] = PlistValue::real(std::nan(""));
    }
    cache.changedAll();
    EXPECT_THROW(cache.snapshot(library), EncodingError);
    for (std::size_t bad : {10, 90}) {
        library.profiles[bad].layout.values["tilesize"] = PlistValue::real(48);
        cache.changed(library.profiles[bad].id);
    }
    EXPECT_EQ(cache.snapshot(library).text(), LibraryFile::encoded(library));
}

}  // namespace
}  // namespace quorvel

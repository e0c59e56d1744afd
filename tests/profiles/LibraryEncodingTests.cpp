// The library file's text, however many profiles it has and however they are encoded; and copies
// of a library that share their tiles until one is changed.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "core/dock/CodingError.h"
#include "core/dock/JsonOutput.h"
#include "core/profiles/LibraryFile.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

// The text as written in one pass, one profile after the other.
std::string writtenInOrder(const ProfileLibrary& library) {
    JsonOutput out(LibraryFile::jsonOptions);
    library.writeJson(out);
    return out.take();
}

ProfileLibrary libraryOf(int count) {
    ProfileLibrary library = test::richLibrary();
    for (int i = 0; library.profiles.size() < static_cast<std::size_t>(count); ++i) {
        library.profiles.push_back(test::makeProfile("Ünïcode \"" + std::to_string(i) + "\"/"));
    }
    library.profiles.resize(static_cast<std::size_t>(count), library.profiles.front());
    if (count > 0) library.activeID = library.profiles[static_cast<std::size_t>(count) / 2].id;
    return library;
}

TEST(LibraryEncoding, AnyNumberOfProfilesGivesTheTextWrittenInOrder) {
    // Below, at and above the size from which profiles are encoded in parts at once.
    for (int count : {0, 1, 2, 31, 32, 33, 100}) {
        const ProfileLibrary library = libraryOf(count);
        const std::string expected = writtenInOrder(library);
        EXPECT_EQ(LibraryFile::encoded(library), expected) << count << " profiles";
        // Pieces given too little room, or just enough, join up the same.
        for (std::uintmax_t room : {std::size_t{1}, expected.size()}) {
            std::string joined;
            for (const std::string& piece : LibraryFile::encodedInPieces(library, room)) {
                joined += piece;
            }
            EXPECT_EQ(joined, expected) << count << " profiles, room for " << room;
        }
    }
    ProfileLibrary noActive = libraryOf(100);
    noActive.activeID.reset();
    noActive.version = 0;
    EXPECT_EQ(LibraryFile::encoded(noActive), writtenInOrder(noActive));
}

TEST(LibraryEncoding, AValueTheFileCannotHoldFailsInAnyPart) {
    for (std::size_t bad : {0, 10, 60, 99}) {
        ProfileLibrary library = libraryOf(100);
        library.profiles[bad].layout.values.edit()["tilesize"] = PlistValue::real(std::nan(""));
        EXPECT_THROW(LibraryFile::encoded(library), EncodingError) << "profile " << bad;
    }
}

TEST(LibraryEncoding, ACopySharesItsTilesUntilOneOfTheTwoChanges) {
    ProfileLibrary library = libraryOf(3);
    const ProfileLibrary copy = library;
    const std::string before = LibraryFile::encoded(copy);
    EXPECT_EQ(&copy.profiles[1].layout.values.get(), &library.profiles[1].layout.values.get());

    library.profiles[1].layout.values.edit()["tilesize"] = PlistValue::real(30);
    library.profiles[2].layout = library.profiles[2].layout.removing(DockSection::apps, 0);
    EXPECT_NE(&copy.profiles[1].layout.values.get(), &library.profiles[1].layout.values.get());
    EXPECT_EQ(LibraryFile::encoded(copy), before);
    EXPECT_NE(LibraryFile::encoded(library), before);
    EXPECT_EQ(*library.profiles[1].layout.values.at("tilesize").number(), 30);
    // The profile nobody changed still shares.
    EXPECT_EQ(&copy.profiles[0].layout.values.get(), &library.profiles[0].layout.values.get());
}

TEST(LibraryEncoding, ACopyIsEncodedOnAnotherThreadWhileTheLibraryChanges) {
    ProfileLibrary library = libraryOf(40);
    const auto copy = std::make_shared<const ProfileLibrary>(library);
    const std::string expected = writtenInOrder(*copy);
    std::string encoded;
    std::thread saver([copy, &encoded] { encoded = LibraryFile::encoded(*copy); });
    for (int round = 0; round < 50; ++round) {
        for (Profile& profile : library.profiles) {
            profile.layout.values.edit()["tilesize"] = PlistValue::real(round);
            profile.layout = profile.layout.removing(DockSection::apps, 0);
        }
    }
    saver.join();
    EXPECT_EQ(encoded, expected);
}

}  // namespace
}  // namespace quorvel

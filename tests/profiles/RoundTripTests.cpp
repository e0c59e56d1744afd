// What the library file and the export file are for: whatever is saved comes back equal. Data
// values of every size in every order (a writer that reuses its buffers goes wrong only when a
// value is longer than the one before it), and Docks shaped as Macs write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/Files.h"
#include "core/dock/PlistCoding.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileFile.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using test::listing;
using test::readFile;
using test::TempFolder;

constexpr ReferenceDate now = 819027090.4;
constexpr std::size_t tilesPerProfile = 40;

PlistValue appTile(std::size_t index, PlistData bookmark) {
    const std::string name = "App " + std::to_string(index);
    PlistValue::Dictionary data{
        {"file-label", PlistValue::string(name)},
        {"bundle-identifier", PlistValue::string("com.example.app" + std::to_string(index))},
        {"file-data",
         PlistValue::dictionary(
             {{"_CFURLString", PlistValue::string("file:///Applications/" + name + ".app/")},
              {"_CFURLStringType", PlistValue::integer(15)}})},
        {"book", PlistValue::data(std::move(bookmark))}};
    return PlistValue::dictionary({{"tile-type", PlistValue::string("file-tile")},
                                   {"tile-data", PlistValue::dictionary(std::move(data))}});
}

// Profiles of 40 tiles each whose bookmarks have the sizes given, in that order.
ProfileLibrary libraryWithDataSizes(const std::vector<std::size_t>& sizes) {
    std::mt19937 random(1109);
    std::vector<Profile> profiles;
    for (std::size_t first = 0; first < sizes.size(); first += tilesPerProfile) {
        PlistValue::Array tiles;
        for (std::size_t i = first; i < std::min(sizes.size(), first + tilesPerProfile); ++i) {
            PlistData bytes(sizes[i]);
            for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
            tiles.push_back(appTile(i, std::move(bytes)));
        }
        DockLayout layout;
        layout.values = {{"persistent-apps", PlistValue::array(std::move(tiles))},
                         {"tilesize", PlistValue::real(48)}};
        profiles.emplace_back(Uuid::random(), "Profile " + std::to_string(profiles.size() + 1),
                              "house", std::move(layout), 800000000.25);
    }
    return ProfileLibrary(std::move(profiles), std::nullopt);
}

// What an import keeps of an exported profile: all but the identifier and `created`.
void expectImportedAsExported(const std::vector<Profile>& imported,
                              const std::vector<Profile>& exported) {
    ASSERT_EQ(imported.size(), exported.size());
    for (std::size_t i = 0; i < exported.size(); ++i) {
        SCOPED_TRACE(exported[i].name);
        EXPECT_EQ(imported[i].name, exported[i].name);
        EXPECT_EQ(imported[i].symbol, exported[i].symbol);
        EXPECT_EQ(imported[i].saved, exported[i].saved);
        EXPECT_TRUE(imported[i].layout == exported[i].layout);
    }
}

TEST(RoundTrip, DataOfEverySizeInEveryOrderComesBackFromTheFileAndTheExport) {
    std::vector<std::size_t> increasing(2049);
    std::iota(increasing.begin(), increasing.end(), std::size_t{0});
    std::vector<std::size_t> decreasing(increasing.rbegin(), increasing.rend());
    std::vector<std::size_t> shuffled = increasing;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(32));
    const struct {
        const char* order;
        std::vector<std::size_t> sizes;
    } cases[] = {{"increasing", increasing}, {"decreasing", decreasing}, {"shuffled", shuffled}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const ProfileLibrary library = libraryWithDataSizes(c.sizes);
        TempFolder folder;
        LibraryFile file(folder / "profiles.json", [] { return now; });
        file.save(library);
        EXPECT_TRUE(file.load() == library);
        EXPECT_EQ(listing(folder.path()), "profiles.json\n") << "nothing moved aside";

        expectImportedAsExported(ProfileFile::profiles(ProfileFile::data(library.profiles), now),
                                 library.profiles);
    }
}

std::vector<std::uint8_t> fixture(const char* name) {
    return files::readBytes(fs::path(QUORVEL_TEST_DATA) / "dock" / name, "Cannot read a fixture");
}

TEST(RoundTrip, DocksShapedAsMacsWriteThemComeBackFromTheFileAndTheExport) {
    std::vector<Profile> profiles;
    for (const char* name :
         {"mac-office.bplist", "mac-studio.bplist", "mac-travel.bplist", "mac-travel.xml"}) {
        SCOPED_TRACE(name);
        const DomainDictionary domain = PlistCoding::domain(fixture(name));
        const DockLayout layout(domain);
        ASSERT_TRUE(layout.isUsable());
        EXPECT_GE(layout.apps().size(), 7u);
        profiles.emplace_back(Uuid::random(), name, "star", layout, 800000000.5, 800000100.75);
    }
    const ProfileLibrary library(profiles, profiles[1].id);

    TempFolder folder;
    LibraryFile file(folder / "profiles.json", [] { return now; });
    file.save(library);
    EXPECT_TRUE(file.load() == library);
    // Saved twice, the file is the same: nothing of the first save's buffers leaks into the next.
    const std::string first = readFile(file.url());
    file.save(file.load());
    EXPECT_EQ(readFile(file.url()), first);

    expectImportedAsExported(ProfileFile::profiles(ProfileFile::data(profiles), now), profiles);
}

// A name cut after 60 characters may end in a blank, which the next read trims: the file still
// holds the profile, and saving it again changes nothing.
TEST(RoundTrip, ANameCutToEndInABlankSavesAndReadsBackTrimmed) {
    TempFolder folder;
    LibraryFile file(folder / "profiles.json", [] { return now; });
    ProfileLibrary library({test::makeProfile(std::string(59, 'a') + " bcd")});
    ASSERT_EQ(library.profiles[0].name, std::string(59, 'a') + " ");
    file.save(library);
    const ProfileLibrary loaded = file.load();
    ASSERT_EQ(loaded.count(), 1u);
    EXPECT_EQ(loaded.profiles[0].name, std::string(59, 'a'));
    EXPECT_TRUE(loaded.profiles[0].layout == library.profiles[0].layout);
    const std::vector<Profile> imported =
        ProfileFile::profiles(ProfileFile::data(library.profiles), now);
    EXPECT_EQ(imported.at(0).name, std::string(59, 'a'));
}

// A library whose text this build would not read back as it was (here one marked with a newer
// format, which a read leaves undecoded) must not replace a file that reads back as it is.
TEST(RoundTrip, WhatWouldNotReadBackEqualIsNeverWrittenOverTheOldFile) {
    TempFolder folder;
    LibraryFile file(folder / "profiles.json", [] { return now; });
    ProfileLibrary library(
        {test::makeProfile("Home"), test::makeProfile("Work", test::appsLayout({"Mail"}))});
    file.save(library);
    const std::string before = readFile(file.url());

    library.version = ProfileLibrary::currentVersion + 1;
    try {
        file.save(library);
        ADD_FAILURE() << "saved";
    } catch (const LibraryFileError& error) {
        EXPECT_EQ(error, LibraryFileError::readBackDiffers());
        EXPECT_STREQ(error.what(),
                     "The profile library would read back differently from what was written, "
                     "so it was not saved.");
    }
    EXPECT_EQ(readFile(file.url()), before);
    EXPECT_EQ(listing(folder.path()), "profiles.json\n") << "no temporary file left";
}

// The export's text is read as an import will read it before it is handed out: one that would
// not give the very profiles back is refused. Here a tile holds two keys whose bytes are no UTF-8,
// as a Dock's file may, kept as read rather than as a layout made of it takes them: each is written
// as U+FFFD, so the two would come back as one.
TEST(RoundTrip, AnExportThatWouldNotReadBackEqualIsRefused) {
    const PlistValue tile = PlistValue::dictionary(
        {{"tile-type", PlistValue::string("file-tile")},
         {"tile-data", PlistValue::dictionary({{"file-label", PlistValue::string("Mail")},
                                               {"\xAF", PlistValue::integer(1)},
                                               {"\xDF", PlistValue::integer(2)}})}});
    DockLayout layout;
    layout.values = {{"persistent-apps", PlistValue::array({tile})},
                     {"tilesize", PlistValue::real(48)}};
    const std::vector<Profile> profiles{
        test::makeProfile("Home"),
        Profile(Uuid::random(), "Read as it was", "house", layout, 800000000.5, 800000100.75)};
    try {
        ProfileFile::data(profiles);
        ADD_FAILURE() << "handed out";
    } catch (const ProfileFileError& error) {
        EXPECT_EQ(error.kind(), ProfileFileError::Kind::readBackDiffers);
        EXPECT_STREQ(error.what(),
                     "The profiles would read back differently from what was written, so the "
                     "file was not written.");
    }
    // Taken as a layout takes them, the same tile exports.
    const std::vector<Profile> taken{Profile(Uuid::random(), "Taken", "house",
                                             DockLayout(layout.values), 800000000.5, 800000100.75)};
    expectImportedAsExported(ProfileFile::profiles(ProfileFile::data(taken), now), taken);
}

// A text cut inside a character is written with U+FFFD for the broken bytes, as a read of it
// counts them, so it reads back equal rather than stopping every save.
TEST(RoundTrip, ATextCutInsideACharacterReadsBackEqual) {
    TempFolder folder;
    LibraryFile file(folder / "profiles.json", [] { return now; });
    const ProfileLibrary library({test::makeProfile(
        "Home", test::appsLayout({"Caf\xE2\x82", "Fo\xCER2\xEE\x85lder", "\xF0\x9F\x87"}))});
    file.save(library);
    EXPECT_TRUE(file.load() == library);
    expectImportedAsExported(ProfileFile::profiles(ProfileFile::data(library.profiles), now),
                             library.profiles);
}

}  // namespace
}  // namespace quorvel

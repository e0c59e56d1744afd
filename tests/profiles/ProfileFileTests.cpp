/*
 * Checks the export format for sharing profiles, from the text written to the profiles read back.
 * Import is driven with hand-written JSON, where each refusal must give one particular error, and
 * with text that the export itself produced. Accepted profiles come back with new identifiers and
 * a new creation time, and get unique names once they are added to a library. The time is passed
 * in rather than read from a clock, so results can be compared exactly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/dock/CodingError.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileLibrary.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

using test::appsLayout;
using test::makeProfile;

// Far from the 1 and 2 stored in appsProfile, so a time set by the import can't be mistaken for
// one read from the text.
constexpr ReferenceDate now = 820000000.75;

// If nothing is thrown, ADD_FAILURE has already failed the test, so the returned notAProfile()
// can't let a case expecting that error pass.
ProfileFileError importError(const std::string& text) {
    try {
        ProfileFile::profiles(text, now);
    } catch (const ProfileFileError& error) {
        return error;
    }
    ADD_FAILURE() << "imported " << text;
    return ProfileFileError::notAProfile();
}

// One profile object with an app list, as an export writes it.
const std::string appsProfile =
    R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Home","symbol":"house",)"
    R"("layout":{"values":{"persistent-apps":{"a":[]}}},"created":1,"saved":2})";
const std::string noAppsProfile = R"({"name":"Bare","layout":{"values":{}}})";

// Spelled out as literals because exported files carry the format: import refuses a different one,
// even in letter case alone.
TEST(ProfileFile, Constants) {
    EXPECT_EQ(ProfileFile::format, "quorvel-profiles");
    EXPECT_EQ(ProfileFile::currentVersion, 1);
    EXPECT_EQ(ProfileFile::fileExtension, "quorvel.json");
}

TEST(ProfileFile, ImportRefusals) {
    struct Case {
        std::string text;
        ProfileFileError expected;
    };
    // The cases also fix the order of checks. Format comes before version, as "other" with version
    // 2 is notAProfile; version comes before the list, as version 2 without profiles is
    // newerVersion(2). One bad profile refuses the whole file, even after a good one.
    const Case cases[] = {
        {R"({"format":"Quorvel-Profiles","version":1,"profiles":[)" + appsProfile + "]}",
         ProfileFileError::notAProfile()},
        {"[" + appsProfile + "]", ProfileFileError::notAProfile()},
        {"{}", ProfileFileError::notAProfile()},
        {"not json", ProfileFileError::notAProfile()},
        {R"({"version":1,"profiles":[)" + appsProfile + "]}", ProfileFileError::notAProfile()},
        {R"({"format":7,"profiles":[)" + appsProfile + "]}", ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles"})", ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","profiles":[]})", ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","profiles":{}})", ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","version":"1","profiles":[)" + appsProfile + "]}",
         ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","profiles":[)" + appsProfile + R"(,{"id":"x"}]})",
         ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","version":2})", ProfileFileError::newerVersion(2)},
        {R"({"format":"quorvel-profiles","version":5,"profiles":[)" + noAppsProfile + "]}",
         ProfileFileError::newerVersion(5)},
        {R"({"format":"other","version":2})", ProfileFileError::notAProfile()},
        {R"({"format":"quorvel-profiles","profiles":[)" + appsProfile + "," + noAppsProfile + "]}",
         ProfileFileError::noApps()},
        {R"({"format":"quorvel-profiles","profiles":[{"layout":{"values":)"
         R"({"persistent-apps":{"s":"x"}}}}]})",
         ProfileFileError::noApps()},
        {R"({"format":"quorvel-profiles","profiles":[{}]})", ProfileFileError::noApps()},
    };
    for (const auto& c : cases) EXPECT_EQ(importError(c.text), c.expected) << c.text;
}

TEST(ProfileFile, ImportGivesNewIdentifiersAndCreatedNow) {
    // A missing version, 0 and -4 are all accepted; only numbers above currentVersion count as
    // newer.
    for (const char* version : {"", R"("version":1,)", R"("version":0,)", R"("version":-4,)"}) {
        const std::string text = std::string(R"({"format":"quorvel-profiles",)") + version +
                                 R"("profiles":[)" + appsProfile +
                                 R"(,{"name":" Second\n","symbol":"rocket",)"
                                 R"("layout":{"values":{"persistent-apps":{"a":[]}}}}]})";
        auto imported = ProfileFile::profiles(text, now);
        ASSERT_EQ(imported.size(), 2u) << text;
        EXPECT_NE(imported[0].id.text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
        EXPECT_NE(imported[0].id, imported[1].id);
        EXPECT_EQ(imported[0].name, "Home");
        EXPECT_EQ(imported[0].symbol, "house");
        EXPECT_EQ(imported[0].created, now);
        // The saved time is kept from the file, while created changes from 1 to now. The second
        // profile has no saved time, so it gets now.
        EXPECT_EQ(imported[0].saved, 2.0);
        EXPECT_TRUE(imported[0].layout.isUsable());
        EXPECT_EQ(imported[1].name, "Second");
        EXPECT_EQ(imported[1].symbol, "rocket");
        EXPECT_EQ(imported[1].created, now);
        EXPECT_EQ(imported[1].saved, now);
    }
}

TEST(ProfileFile, ExportHasPlainSlashesAndReadsBackLikeTheLibraryFile) {
    Profile home = makeProfile("Home/Away", appsLayout({"Safari", "Mail"}), 787000000.1234567);
    const std::string text = ProfileFile::data({home});
    EXPECT_EQ(text.find("\\/"), std::string::npos);
    EXPECT_NE(text.find("file:///Applications/Safari.app/"), std::string::npos);
    EXPECT_LT(text.find("\"format\""), text.find("\"profiles\""));
    EXPECT_LT(text.find("\"profiles\""), text.find("\"version\""));

    // Read through the envelope because ProfileFile::profiles would replace the identifier and
    // creation time, and the comparison with home would fail.
    auto envelope = ProfileFile::Envelope::fromJson(nlohmann::json::parse(text), now);
    EXPECT_EQ(envelope, (ProfileFile::Envelope{"quorvel-profiles", 1, std::vector{home}}));

    test::TempFolder folder;
    LibraryFile file(folder / "profiles.json");
    file.save(ProfileLibrary({home}));
    // The library file escapes slashes and the export doesn't, yet both must load as equal
    // profiles.
    EXPECT_NE(test::readFile(file.url()).find("\\/"), std::string::npos);
    EXPECT_EQ(file.load().profiles, envelope.profiles.value());
}

TEST(ProfileFile, ReimportedProfilesGetUniqueNamesInTheLibrary) {
    ProfileLibrary library({makeProfile("Home"), makeProfile("Work")});
    // The export text is complete before the loop starts, so adding to the library meanwhile is
    // harmless. "Home" is taken, so the imported one becomes "Home 2".
    for (const auto& profile : ProfileFile::profiles(ProfileFile::data(library.profiles), now)) {
        library.add(profile);
    }
    std::vector<std::string> names;
    for (const auto& p : library.profiles) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Work", "Home 2", "Work 2"}));
}

TEST(ProfileFile, EmptyExportIsRefusedOnImport) {
    // Exporting no profiles still writes a list; the refusal comes only on import.
    const std::string text = ProfileFile::data({});
    EXPECT_NE(text.find("\"profiles\""), std::string::npos);
    EXPECT_EQ(importError(text), ProfileFileError::notAProfile());
}

TEST(ProfileFile, NonFiniteNumbersFailTheExport) {
    Profile profile = makeProfile("Home");
    // JSON has no number for infinity, so the export must throw rather than write a changed value.
    profile.layout.values.edit()["largesize"] =
        PlistValue::real(std::numeric_limits<double>::infinity());
    EXPECT_THROW(ProfileFile::data({profile}), EncodingError);
}

}  // namespace
}  // namespace quorvel

/*
 * Checks which profile a bar shows and where a step through the library lands. Small builders make
 * profiles that differ in UUID and name, and one table sends the same expectations through a row
 * and a display bar, so the two lookups have to agree. A library is built for each case, so no
 * state passes between them.
 */
#include <gtest/gtest.h>

#include "core/bars/BarProfiles.h"
#include "core/bars/BarRow.h"
#include "core/bars/DisplayBar.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {
namespace {

// Puts n in the last byte, so ids stay distinct for n from 0 to 255; 256 would wrap round to the
// same id as 0.
Uuid id(int n) {
    Uuid::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

Profile profile(int n, const char* name) {
    return Profile(id(n), name, "house", DockLayout(), 0);
}

// Keeps the absence of a profile apart from a name, so the empty library fits the same expected
// column.
std::optional<std::string> nameOf(const std::optional<Profile>& profile) {
    if (!profile) return std::nullopt;
    return profile->name;
}

TEST(BarProfiles, RowsAndDisplayBarsShowTheNamedElseActiveElseFirstProfile) {
    const std::vector<Profile> homeWork = {profile(1, "Home"), profile(2, "Work")};
    const struct {
        const char* name;
        std::vector<Profile> profiles;
        std::optional<Uuid> activeID;
        std::optional<Uuid> named;
        std::optional<std::string> expected;
    } cases[] = {
        {"named", homeWork, id(1), id(2), "Work"},
        {"named profile deleted, active one", homeWork, id(2), id(9), "Work"},
        {"named profile deleted, none active", homeWork, std::nullopt, id(9), "Home"},
        {"none named, active one", homeWork, id(2), std::nullopt, "Work"},
        {"active names a deleted profile", homeWork, id(8), std::nullopt, "Home"},
        {"empty library", {}, id(1), id(1), std::nullopt},
    };
    for (const auto& c : cases) {
        const ProfileLibrary library(c.profiles, c.activeID);
        BarRow row;
        row.profileID = c.named;
        DisplayBar bar;
        bar.profileID = c.named;
        EXPECT_EQ(nameOf(BarProfiles::barProfile(library, row)), c.expected) << c.name;
        EXPECT_EQ(nameOf(BarProfiles::displayProfile(library, bar)), c.expected) << c.name;
    }
}

TEST(BarProfiles, SteppingFollowsTheLibraryOrder) {
    const ProfileLibrary library({profile(3, "C"), profile(1, "A"), profile(2, "B")}, id(1));
    // The order is C, A, B: one step back from C wraps to B, or stays on C without wrapping. With
    // no starting profile, a step forward gives C, the first, although A is active.
    EXPECT_EQ(BarProfiles::stepping(library, id(3), -1, true), id(2));
    EXPECT_EQ(BarProfiles::stepping(library, id(3), -1, false), id(3));
    EXPECT_EQ(BarProfiles::stepping(library, std::nullopt, 1, true), id(3));
    EXPECT_EQ(BarProfiles::stepping(ProfileLibrary(), id(3), 1, true), std::nullopt);
}

}  // namespace
}  // namespace quorvel

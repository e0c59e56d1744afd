/*
 * Pins down how bar settings are read from JSON, written back, normalised and edited. Decoding is
 * strict for flags and rows, where a wrong type throws, but lenient for displays, the dock scroll
 * delay and the icon size, which fall back on their own. Whether values come from JSON, the
 * constructor or a setter, the delay stays within its range, and the row list holds one to three
 * rows. Rows are addressed by UUID, so most tests give them fixed ids and then check which ones
 * remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/bars/BarSettings.h"
#include "core/dock/CodingError.h"

namespace quorvel {
namespace {

using nlohmann::json;

// The text must be a valid UUID, since the parse result is dereferenced without a check.
Uuid uuid(const char* text) {
    return *Uuid::parse(text);
}

const char* const idA = "11111111-1111-4111-8111-111111111111";
const char* const idB = "22222222-2222-4222-8222-222222222222";
const char* const idC = "33333333-3333-4333-8333-333333333333";

// Leaves the id out on purpose: a default row gets a new id each time it is made, so comparing
// whole rows would fail.
bool isDefaultRow(const BarRow& row) {
    return !row.profileID && row.iconSize == BarIconSize::dock && !row.hoverOnly &&
           row.hideWithDock;
}

// Everything but the id keeps its default, so a test can tell by the id alone which row survived.
BarRow rowWith(const char* id) {
    BarRow row;
    row.id = uuid(id);
    return row;
}

TEST(BarSettingsDecoding, EmptyObjectGivesTheDefaults) {
    const BarSettings settings = BarSettings::fromJson(json::object());
    EXPECT_FALSE(settings.showRows);
    ASSERT_EQ(settings.rows().size(), 1u);
    EXPECT_TRUE(isDefaultRow(settings.rows()[0]));
    EXPECT_TRUE(settings.scrollOnBars);
    EXPECT_TRUE(settings.scrollWraps);
    EXPECT_TRUE(settings.displays().empty());
    EXPECT_FALSE(settings.scrollOverDock);
    EXPECT_FALSE(settings.dockScrollNeedsOption);
    EXPECT_EQ(settings.dockScrollDelay(), 0.6);
}

// An explicit null counts as a missing member, not as a wrong type, so it gives the default
// instead of throwing.
TEST(BarSettingsDecoding, NullMembersTakeTheirDefaults) {
    const BarSettings settings = BarSettings::fromJson(json::parse(
        R"({"showRows":null,"rows":null,"scrollOnBars":null,"scrollWraps":null,"displays":null,
            "scrollOverDock":null,"dockScrollNeedsOption":null,"dockScrollDelay":null})"));
    EXPECT_FALSE(settings.showRows);
    EXPECT_EQ(settings.rows().size(), 1u);
    EXPECT_TRUE(settings.scrollOnBars);
    EXPECT_TRUE(settings.scrollWraps);
    EXPECT_EQ(settings.dockScrollDelay(), 0.6);
}

// Nothing is coerced: 0, 1 and 1.0 do not pass for booleans. One bad member in one row is enough
// to fail the whole object, even when the row before it is fine.
TEST(BarSettingsDecoding, WrongTypesFailTheWholeObject) {
    const char* const cases[] = {
        R"({"showRows":1})",
        R"({"showRows":"true"})",
        R"({"rows":{}})",
        R"({"rows":[1]})",
        R"({"rows":[{"hoverOnly":"yes"}]})",
        R"({"rows":[{"hideWithDock":0}]})",
        R"({"rows":[{"id":5}]})",
        R"({"rows":[{"id":"not a uuid"}]})",
        R"({"rows":[{"profileID":true}]})",
        R"({"rows":[{"profileID":"1234"}]})",
        R"({"rows":[{}, {"hoverOnly":[]}]})",
        R"({"scrollOnBars":"no"})",
        R"({"scrollWraps":0})",
        R"({"scrollOverDock":{}})",
        R"({"dockScrollNeedsOption":1.0})",
        R"([])",
        R"("bars")",
    };
    for (const char* text : cases) {
        EXPECT_THROW(BarSettings::fromJson(json::parse(text)), DecodingError) << text;
    }
}

// Unlike bad rows, a bad display list costs only the displays. Each case also sets showRows, whose
// default is false, so a true value proves that the rest of the object was still read.
TEST(BarSettingsDecoding, UnreadableDisplaysAreDroppedAndTheRestKept) {
    const char* const cases[] = {
        R"({"displays":"x","showRows":true})",
        R"({"displays":{},"showRows":true})",
        R"({"displays":[{"id":"11111111-1111-4111-8111-111111111111"},{"key":1}],"showRows":true})",
        R"({"displays":[7],"showRows":true})",
    };
    for (const char* text : cases) {
        const BarSettings settings = BarSettings::fromJson(json::parse(text));
        EXPECT_TRUE(settings.showRows) << text;
        EXPECT_TRUE(settings.displays().empty()) << text;
    }
}

// Finite numbers are clamped to 0.3 to 2.0, so 0.1 and -4 give 0.3 and 5 gives 2.0. Anything that
// is not a finite number gives the default 0.6, including the string "1", which is not parsed.
TEST(BarSettingsDecoding, DockScrollDelayIsNormalisedOrFallsBack) {
    const struct {
        json member;
        double expected;
    } cases[] = {
        {0.1, 0.3},
        {5, 2.0},
        {1.2, 1.2},
        {0.3, 0.3},
        {2, 2.0},
        {"1", 0.6},
        {true, 0.6},
        {json::array({1}), 0.6},
        {-4, 0.3},
        {nullptr, 0.6},
        {std::numeric_limits<double>::infinity(), 0.6},
    };
    for (const auto& c : cases) {
        const json object = {{"showRows", true}, {"dockScrollDelay", c.member}};
        const BarSettings settings = BarSettings::fromJson(object);
        // The dump writes infinity as null, so a failure of that case reads like one of the null
        // case.
        EXPECT_EQ(settings.dockScrollDelay(), c.expected) << object.dump();
        EXPECT_TRUE(settings.showRows) << object.dump();
    }
}

TEST(BarSettingsDecoding, RowsAreCutToThreeAndNeverEmpty) {
    json rows = json::array();
    for (const char* id : {idA, idB, idC, "44444444-4444-4444-8444-444444444444",
                           "55555555-5555-4555-8555-555555555555"}) {
        rows.push_back({{"id", id}});
    }
    // The first three rows are kept in their order; the fourth and fifth are dropped without an
    // error.
    const BarSettings five = BarSettings::fromJson({{"rows", rows}});
    ASSERT_EQ(five.rows().size(), 3u);
    EXPECT_EQ(five.rows()[0].id, uuid(idA));
    EXPECT_EQ(five.rows()[1].id, uuid(idB));
    EXPECT_EQ(five.rows()[2].id, uuid(idC));

    // An empty list is filled with one default row. Its id is made up at decoding, so reading the
    // same JSON twice gives two different ids.
    const json empty = {{"rows", json::array()}};
    const BarSettings first = BarSettings::fromJson(empty);
    const BarSettings second = BarSettings::fromJson(empty);
    ASSERT_EQ(first.rows().size(), 1u);
    ASSERT_EQ(second.rows().size(), 1u);
    EXPECT_TRUE(isDefaultRow(first.rows()[0]));
    EXPECT_NE(first.rows()[0].id, second.rows()[0].id);
}

// An unknown word, a number or the wrong letter case all mean the dock size, where a wrong type in
// hoverOnly would throw. The match is exact: "large" is read but "Large" is not.
TEST(BarRowDecoding, LenientIconSizeAndDefaults) {
    const struct {
        const char* text;
        BarIconSize iconSize;
        bool hoverOnly;
        bool hideWithDock;
    } cases[] = {
        {R"({"iconSize":"huge"})", BarIconSize::dock, false, true},
        {R"({"iconSize":7})", BarIconSize::dock, false, true},
        {R"({"iconSize":"Large"})", BarIconSize::dock, false, true},
        {R"({"iconSize":"small","hoverOnly":true})", BarIconSize::small, true, true},
        {R"({"iconSize":"large","hideWithDock":false})", BarIconSize::large, false, false},
    };
    for (const auto& c : cases) {
        const BarRow row = BarRow::fromJson(json::parse(c.text));
        EXPECT_EQ(row.iconSize, c.iconSize) << c.text;
        EXPECT_EQ(row.hoverOnly, c.hoverOnly) << c.text;
        EXPECT_EQ(row.hideWithDock, c.hideWithDock) << c.text;
        EXPECT_FALSE(row.profileID) << c.text;
    }
}

// Lower case is accepted when reading, but the text form is upper case, so an id may be written
// back in a different case than it was read.
TEST(BarRowDecoding, ReadsUuidsInEitherCase) {
    const BarRow row =
        BarRow::fromJson({{"id", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"}, {"profileID", idB}});
    EXPECT_EQ(row.id.text(), "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    EXPECT_EQ(row.profileID, uuid(idB));
}

TEST(BarSettingsEncoding, RowsWriteProfileOnlyWhenSetInUpperCase) {
    BarRow row = rowWith("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
    json written = row.toJson();
    // A row without a profile leaves the key out instead of writing null.
    EXPECT_FALSE(written.contains("profileID"));
    EXPECT_EQ(written["id"], "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    EXPECT_EQ(written["iconSize"], "dock");
    EXPECT_EQ(written["hoverOnly"], false);
    EXPECT_EQ(written["hideWithDock"], true);

    row.profileID = *Uuid::parse("abcdef01-2345-4678-89ab-cdef01234567");
    written = row.toJson();
    EXPECT_EQ(written["profileID"], "ABCDEF01-2345-4678-89AB-CDEF01234567");
}

TEST(BarSettingsEncoding, WritesAllEightKeysAndReadsBack) {
    BarSettings settings({.showRows = true,
                          .rows = {rowWith(idA), rowWith(idB)},
                          .scrollOnBars = false,
                          .scrollWraps = false,
                          .scrollOverDock = true,
                          .dockScrollNeedsOption = true,
                          .dockScrollDelay = 1.5});
    // Moves the profile and the icon size off their defaults, so the round trip below would notice
    // if either were lost.
    settings.update(uuid(idB), [](BarRow& row) {
        row.profileID = uuid(idC);
        row.iconSize = BarIconSize::large;
    });
    const json written = settings.toJson();
    for (const char* key : {"showRows", "rows", "scrollOnBars", "scrollWraps", "displays",
                            "scrollOverDock", "dockScrollNeedsOption", "dockScrollDelay"}) {
        EXPECT_TRUE(written.contains(key)) << key;
    }
    // Together with the loop above, the count proves that no key beyond the eight is written. The
    // displays are written even when there are none, as an empty array.
    EXPECT_EQ(written.size(), 8u);
    EXPECT_TRUE(written["displays"].is_array());
    EXPECT_EQ(written["dockScrollDelay"], 1.5);
    EXPECT_EQ(BarSettings::fromJson(written), settings);
    EXPECT_EQ(BarSettings::fromJson(BarSettings().toJson()).rows().size(), 1u);
}

TEST(BarSettingsInvariants, MemberwiseAndAssignmentNormalise) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double given;
        double expected;
    } delays[] = {{inf, 0.6}, {-inf, 0.6}, {nan, 0.6}, {0.1, 0.3}, {5, 2.0}, {1.0, 1.0}};
    for (const auto& c : delays) {
        EXPECT_EQ(BarSettings({.dockScrollDelay = c.given}).dockScrollDelay(), c.expected)
            << c.given;
        BarSettings settings;
        settings.setDockScrollDelay(c.given);
        EXPECT_EQ(settings.dockScrollDelay(), c.expected) << c.given;
    }
    const BarSettings many(
        {.rows = {rowWith(idA), rowWith(idB), rowWith(idC), BarRow{}, BarRow{}}});
    ASSERT_EQ(many.rows().size(), 3u);
    EXPECT_EQ(many.rows()[2].id, uuid(idC));
    EXPECT_EQ(BarSettings().rows().size(), 1u);
    // All four delays lie between 0.3 and 2.0, so normalising leaves them as they are.
    EXPECT_EQ(BarSettings::dockScrollDelays, (std::array<double, 4>{0.4, 0.6, 1.0, 1.5}));
}

TEST(BarSettingsRows, AddingStopsAtThree) {
    BarSettings settings({.rows = {rowWith(idA), rowWith(idB)}});
    // Adding appends a row with the given profile and defaults elsewhere, and also switches
    // showRows on, which was off until here.
    const auto added = settings.addRow(uuid(idC));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->profileID, uuid(idC));
    EXPECT_EQ(added->iconSize, BarIconSize::dock);
    EXPECT_FALSE(added->hoverOnly);
    EXPECT_TRUE(added->hideWithDock);
    EXPECT_TRUE(settings.showRows);
    ASSERT_EQ(settings.rows().size(), 3u);
    EXPECT_EQ(settings.rows()[2], *added);

    // Switched off first, so the comparison shows that a refused addition changes nothing at all,
    // not even showRows.
    settings.showRows = false;
    const BarSettings before = settings;
    EXPECT_FALSE(settings.addRow(std::nullopt));
    EXPECT_EQ(settings, before);
}

// Removing the only row is ignored and the row keeps its id; it is not replaced by a new one. An
// id that no row has changes nothing either.
TEST(BarSettingsRows, RemovingNeverLeavesNoRow) {
    BarSettings one({.rows = {rowWith(idA)}});
    one.removeRow(uuid(idA));
    ASSERT_EQ(one.rows().size(), 1u);
    EXPECT_EQ(one.rows()[0].id, uuid(idA));

    BarSettings two({.rows = {rowWith(idA), rowWith(idB)}});
    two.removeRow(uuid(idC));
    EXPECT_EQ(two.rows().size(), 2u);
    two.removeRow(uuid(idA));
    ASSERT_EQ(two.rows().size(), 1u);
    EXPECT_EQ(two.rows()[0].id, uuid(idB));

    // Damaged settings: every row under one identifier.
    BarSettings damaged({.rows = {rowWith(idA), rowWith(idA)}});
    // Both rows match, so removal would leave none. A new default row with another id takes their
    // place, which keeps the list from being empty.
    damaged.removeRow(uuid(idA));
    ASSERT_EQ(damaged.rows().size(), 1u);
    EXPECT_NE(damaged.rows()[0].id, uuid(idA));
    EXPECT_TRUE(isDefaultRow(damaged.rows()[0]));
}

// activeRows is empty while showRows is off and equals the stored rows once it is on; the rows
// themselves stay stored either way.
TEST(BarSettingsRows, LookupUpdateAndActiveRows) {
    BarSettings settings({.rows = {rowWith(idA), rowWith(idB)}});
    EXPECT_TRUE(settings.activeRows().empty());
    settings.showRows = true;
    EXPECT_EQ(settings.activeRows(), settings.rows());

    EXPECT_EQ(settings.row(uuid(idB))->id, uuid(idB));
    EXPECT_FALSE(settings.row(uuid(idC)));

    settings.update(uuid(idB), [](BarRow& row) { row.hoverOnly = true; });
    EXPECT_TRUE(settings.row(uuid(idB))->hoverOnly);
    EXPECT_FALSE(settings.row(uuid(idA))->hoverOnly);
    const BarSettings before = settings;
    // An update for an unknown id leaves the settings equal to what they were and adds no row.
    settings.update(uuid(idC), [](BarRow& row) { row.hoverOnly = true; });
    EXPECT_EQ(settings, before);
}

// The tile size is first held to 16 to 128, then scaled by 0.75 for small and 1.25 for large,
// rounded, and held to the limits again. So 50 gives 37.5 and 62.5, rounded to 38 and 63; 200
// counts as 128 and gives 96 for small; 16 would give 12 for small but is raised to 20.
TEST(BarIconSizePoints, ScaleClampAndRound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double tileSize;
        double small, dock, large;
    } cases[] = {
        {48, 36, 48, 60},    {16, 20, 16, 20},  {128, 96, 128, 128}, {10, 20, 16, 20},
        {200, 96, 128, 128}, {50, 38, 50, 63},  {47.5, 36, 48, 59},  {-5, 20, 16, 20},
        {nan, 36, 48, 60},   {inf, 36, 48, 60}, {-inf, 36, 48, 60},  {1e300, 36, 48, 60},
    };
    // NaN and both infinities give the sizes of a 48 point tile, and so does 1e300, which is
    // finite but is not clamped to 128.
    for (const auto& c : cases) {
        EXPECT_EQ(points(BarIconSize::small, c.tileSize), c.small) << c.tileSize;
        EXPECT_EQ(points(BarIconSize::dock, c.tileSize), c.dock) << c.tileSize;
        EXPECT_EQ(points(BarIconSize::large, c.tileSize), c.large) << c.tileSize;
    }
}

}  // namespace
}  // namespace quorvel

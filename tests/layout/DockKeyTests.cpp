/*
 * Tests the small value types beneath the Dock layout: the filter for kept preference keys, the
 * section names, and the text and JSON forms of the position. The filter matches keys exactly and
 * doesn't look at values. An unknown section text gives nullopt, whereas a bad JSON position
 * throws a DecodingError that carries a kind and a path.
 */
#include <gtest/gtest.h>

#include "core/dock/CodingError.h"
#include "core/dock/DockKey.h"
#include "core/dock/DockPosition.h"
#include "core/dock/DockSection.h"
#include "tests/layout/TileValues.h"

namespace quorvel {
namespace {

using namespace testing;

TEST(DockKeyTest, KeepsOnlyTheEightKeysWithTheirValuesUntouched) {
    // Values of an unexpected type stay as they are, such as text for tilesize, while a key that
    // differs only in case is dropped.
    const DomainDictionary domain = {
        {"persistent-apps", arr({labelTile("a")})},
        {"tilesize", s("not a number")},
        {"show-recents", i(0)},
        {"wvous-tl-corner", i(2)},
        {"mod-count", i(41)},
        {"Persistent-Apps", arr({})},
    };
    const DomainDictionary expected = {
        {"persistent-apps", arr({labelTile("a")})},
        {"tilesize", s("not a number")},
        {"show-recents", i(0)},
    };
    EXPECT_EQ(DockKey::keep(domain), expected);
    EXPECT_TRUE(DockKey::keep({}).empty());
    EXPECT_TRUE(DockKey::isKept("orientation"));
    EXPECT_FALSE(DockKey::isKept("Orientation"));
    EXPECT_FALSE(DockKey::isKept(DockKey::domain));
}

TEST(DockSectionTest, TextsAndKeys) {
    EXPECT_EQ(toString(DockSection::apps), "apps");
    EXPECT_EQ(toString(DockSection::others), "others");
    EXPECT_EQ(key(DockSection::apps), "persistent-apps");
    EXPECT_EQ(key(DockSection::others), "persistent-others");
    EXPECT_EQ(dockSectionFromString("others"), DockSection::others);
    // "persistent-apps" is the section's key and not its text, so it is refused too.
    for (const char* text : {"Apps", "persistent-apps", "", "other"}) {
        EXPECT_EQ(dockSectionFromString(text), std::nullopt) << text;
    }
}

TEST(DockPositionTest, JsonIsTheTextAlone) {
    for (DockPosition position : allDockPositions) {
        const nlohmann::json json = toJson(position);
        ASSERT_TRUE(json.is_string());
        EXPECT_EQ(json.get<std::string>(), toString(position));
        EXPECT_EQ(dockPositionFromJson(json), position);
        EXPECT_EQ(dockPositionFromString(toString(position)), position);
    }
    // The round trip above would also pass if both directions shared a wrong text, so the
    // spellings are fixed here.
    EXPECT_EQ(toString(DockPosition::bottom), "bottom");
    EXPECT_EQ(toString(DockPosition::left), "left");
    EXPECT_EQ(toString(DockPosition::right), "right");
}

TEST(DockPositionTest, OtherTextsAndTypesAreDecodingErrors) {
    struct Case {
        nlohmann::json json;
        DecodingError::Kind kind;
    };
    // Text that names no position is corrupted data, another JSON type is a mismatch, and null
    // counts as a missing value.
    const Case cases[] = {
        {"Left", DecodingError::Kind::dataCorrupted},
        {"top", DecodingError::Kind::dataCorrupted},
        {"", DecodingError::Kind::dataCorrupted},
        {1, DecodingError::Kind::typeMismatch},
        {true, DecodingError::Kind::typeMismatch},
        {nlohmann::json::array({"left"}), DecodingError::Kind::typeMismatch},
        {{{"edge", "left"}}, DecodingError::Kind::typeMismatch},
        {nullptr, DecodingError::Kind::valueNotFound},
    };
    for (const Case& c : cases) {
        try {
            dockPositionFromJson(c.json, "edge");
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "decoded " << c.json.dump();
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.json.dump();
            EXPECT_EQ(error.codingPath(), "edge");
        }
    }
}

}  // namespace
}  // namespace quorvel

/*
 * How a layout reads, compares, builds and encodes its stored values is checked here. Typed
 * readers work on raw property list values and fall back to defaults for kinds they don't accept.
 * Signatures are built from what the readers return plus the tile identities, so layouts stored
 * differently can still count as the same. Changes split the kept keys into those to write and
 * those to remove, and JSON has to bring each value back with its kind. Many tests place one raw
 * value under one key and look at the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/dock/CodingError.h"
#include "core/dock/DockLayout.h"
#include "core/dock/JsonWriter.h"
#include "tests/layout/TileValues.h"

namespace quorvel {
namespace {

using namespace testing;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// No value leaves the key out, which lets a table treat "missing" as one more row. The value goes
// in directly, without passing through the constructor that filters keys.
DockLayout layoutWith(const std::string& key, std::optional<PlistValue> value) {
    DockLayout layout;
    if (value) layout.values.edit().emplace(key, *value);
    return layout;
}

// The constructor that takes a domain drops hot corners and counters. Decoding from JSON doesn't
// filter, which is why changes() has to do so itself.
TEST(DockLayoutTest, KeepsOnlyTheKeptKeysOfADomain) {
    const DockLayout layout({{"tilesize", i(36)}, {"wvous-br-corner", i(4)}, {"mod-count", i(9)}});
    EXPECT_EQ(layout.values, (DomainDictionary{{"tilesize", i(36)}}));
}

TEST(DockLayoutTest, SizeReadersTakeNumbersOnly) {
    struct Case {
        const char* name;
        std::optional<PlistValue> value;
        double tileSize;
        double largeSize;
    };
    // Integers and reals are accepted. A text isn't parsed and a Boolean doesn't count as 1, so
    // both give the defaults of 48 and 64.
    const Case cases[] = {
        {"missing", {}, 48, 64},   {"integer", i(36), 36, 36},   {"real", r(36.5), 36.5, 36.5},
        {"text", s("36"), 48, 64}, {"Boolean", b(true), 48, 64}, {"array", arr({i(36)}), 48, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutWith("tilesize", c.value).tileSize(), c.tileSize);
        EXPECT_EQ(layoutWith("largesize", c.value).largeSize(), c.largeSize);
    }
}

TEST(DockLayoutTest, BooleanReadersTakeBooleansAndIntegers) {
    struct Case {
        const char* name;
        std::optional<PlistValue> value;
        bool whenDefaultFalse;  // magnification, autohide
        bool whenDefaultTrue;   // show-recents
    };
    // A value that isn't accepted shows itself by giving a different result under each default:
    // the real 1.0 reads as false for autohide but as true for show-recents. Accepted values give
    // the same in both columns, and any integer other than 0 tested here means true.
    const Case cases[] = {
        {"missing", {}, false, true},      {"true", b(true), true, true},
        {"false", b(false), false, false}, {"integer 2", i(2), true, true},
        {"integer 0", i(0), false, false}, {"real 1.0", r(1), false, true},
        {"real 0.0", r(0), false, true},   {"text", s("true"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutWith("magnification", c.value).magnification(), c.whenDefaultFalse);
        EXPECT_EQ(layoutWith("autohide", c.value).autohide(), c.whenDefaultFalse);
        EXPECT_EQ(layoutWith("show-recents", c.value).showRecents(), c.whenDefaultTrue);
    }
}

TEST(DockLayoutTest, PositionReadsOnlyExactTexts) {
    // Matching is exact, with no change of case and no trimming, and whatever doesn't match falls
    // back to bottom.
    const std::pair<std::optional<PlistValue>, DockPosition> cases[] = {
        {{}, DockPosition::bottom},        {s("left"), DockPosition::left},
        {s("right"), DockPosition::right}, {s("bottom"), DockPosition::bottom},
        {s("Left"), DockPosition::bottom}, {s("top"), DockPosition::bottom},
        {i(1), DockPosition::bottom},      {s(" left"), DockPosition::bottom},
    };
    for (const auto& [value, position] : cases) {
        EXPECT_EQ(layoutWith("orientation", value).position(), position);
    }
}

// An empty array is enough, but a text under the same key is not and yields no tiles. The other
// section can't make up for a missing app array.
TEST(DockLayoutTest, UsableOnlyWithAnAppArray) {
    EXPECT_FALSE(DockLayout().isUsable());
    EXPECT_TRUE(layoutWith("persistent-apps", arr({})).isUsable());
    const DockLayout text = layoutWith("persistent-apps", s("Safari"));
    EXPECT_FALSE(text.isUsable());
    EXPECT_TRUE(text.apps().empty());
    EXPECT_FALSE(layoutWith("persistent-others", arr({})).isUsable());
}

TEST(DockLayoutTest, TilesCarryTheirArrayPositions) {
    DockLayout layout;
    // The text element in the middle is there to see whether reading skips it. It must become a
    // tile of its own, or the indices after it would no longer match the stored array, and an edit
    // by index would hit the wrong element.
    layout.values = {
        {"persistent-apps", arr({labelTile("a"), s("junk"), DockTile::spacer(false)})},
        {"persistent-others",
         arr({fileTile("directory-tile", "file:///Users/me/Downloads/"), DockTile::spacer(true),
              dict({{"tile-type", s("flex-spacer-tile")}})})},
    };
    const auto apps = layout.apps();
    ASSERT_EQ(apps.size(), 3u);
    for (std::size_t n = 0; n < apps.size(); ++n) EXPECT_EQ(apps[n].index, std::int64_t(n));
    EXPECT_EQ(apps[1].kind, DockTile::Kind::other);
    EXPECT_EQ(layout.tiles(DockSection::apps), apps);
    EXPECT_EQ(layout.tiles(DockSection::others), layout.others());
    EXPECT_EQ(layout.others()[1].index, 1);
    // A flexible spacer is of the same kind as the ordinary ones, so itemCount leaves it out too.
    EXPECT_EQ(layout.others()[2].kind, DockTile::Kind::spacer);
    EXPECT_EQ(layout.itemCount(), 3);  // a, junk, Downloads; spacers do not count
}

TEST(DockLayoutTest, ChangesRemoveLackingKeysInKeyOrder) {
    DockLayout layout;
    layout.values = {{"persistent-apps", arr({})}, {"tilesize", r(48)}};
    const auto changes = layout.changes();
    EXPECT_EQ(changes.set, layout.values);
    // The order is that of the kept keys and not alphabetical: with persistent-apps and tilesize
    // present, the other six follow in their fixed sequence.
    EXPECT_EQ(changes.remove,
              (std::vector<std::string>{"persistent-others", "largesize", "magnification",
                                        "orientation", "autohide", "show-recents"}));

    // Giving make each setting fills all eight kept keys, so nothing is left to remove.
    const DockLayout full = DockLayout::make({}, {}, 48, 64, false, DockPosition::left, true, true);
    EXPECT_TRUE(full.changes().remove.empty());
    EXPECT_EQ(full.changes().set, full.values);
}

// A layout decoded from an imported file may carry any key; a switch must still only write the
// Dock's kept keys and leave hot corners and the rest alone.
TEST(DockLayoutTest, ChangesNeverSetKeysOutsideTheKeptOnes) {
    // Each value is an object whose one key names the kind: a for an array, i for an integer, r
    // for a real. The 40 has no decimal point and still decodes as a real, since the key decides.
    const nlohmann::json json = {{"values",
                                  {{"persistent-apps", {{"a", nlohmann::json::array()}}},
                                   {"wvous-tl-corner", {{"i", 2}}},
                                   {"tilesize", {{"r", 40}}}}}};
    const DockLayout layout = DockLayout::fromJson(json);
    EXPECT_EQ(layout.values.size(), 3u);  // decoding keeps every key
    // Whether the values are copied from the layout or taken from one no longer needed.
    for (const auto& changes : {layout.changes(), DockLayout(layout).changes()}) {
        EXPECT_EQ(changes.set,
                  (DomainDictionary{{"persistent-apps", arr({})}, {"tilesize", r(40)}}));
        // The hot corner is in neither list, so a switch neither writes nor deletes it.
        EXPECT_EQ(changes.remove,
                  (std::vector<std::string>{"persistent-others", "largesize", "magnification",
                                            "orientation", "autohide", "show-recents"}));
    }
}

TEST(DockLayoutTest, SignatureSettingsApplyDefaults) {
    // The entries are tile size, large size, magnification, position, autohide and recents. An
    // empty layout shows the default of each, except that the large size is a dash while
    // magnification is off.
    EXPECT_EQ(DockLayout().signature().settings,
              (std::vector<std::string>{"48.0", "-", "false", "bottom", "false", "true"}));

    DockLayout layout;
    layout.values = {{"tilesize", r(36.5)},   {"largesize", i(128)},
                     {"magnification", i(1)}, {"orientation", s("right")},
                     {"autohide", b(true)},   {"show-recents", b(false)}};
    // Kinds vanish in the signature: the integer 128 is written as 128.0 and the integer 1 as
    // true.
    EXPECT_EQ(layout.signature().settings,
              (std::vector<std::string>{"36.5", "128.0", "true", "right", "true", "false"}));

    // Sizes are written with enough digits to keep 0.1 + 0.2 apart from 0.3.
    EXPECT_EQ(layoutWith("tilesize", r(0.1 + 0.2)).signature().settings[0], "0.30000000000000004");
    // A real 48, an integer 48 and an unreadable text all read as 48, so they match a layout that
    // has no size at all.
    EXPECT_EQ(layoutWith("tilesize", r(48)).signature(), DockLayout().signature());
    EXPECT_EQ(layoutWith("tilesize", i(48)).signature(), DockLayout().signature());
    EXPECT_EQ(layoutWith("tilesize", s("36")).signature(), DockLayout().signature());
}

TEST(DockLayoutTest, LargeSizeCountsOnlyWhileMagnified) {
    DockLayout small;
    small.values = {{"largesize", r(64)}};
    DockLayout large;
    large.values = {{"largesize", r(100)}};
    // Both have a dash in place of the large size, so 64 and 100 can't be told apart until
    // magnification is on.
    EXPECT_EQ(small.signature(), large.signature());

    small.values.edit()["magnification"] = b(true);
    large.values.edit()["magnification"] = b(true);
    EXPECT_NE(small.signature(), large.signature());
    // Calls signature() on a temporary copy, which must give the same text as a named layout
    // would.
    EXPECT_EQ(DockLayout(small).signature().settings[1], "64.0");
}

TEST(DockLayoutTest, SignatureComparesTileIdentitiesInOrder) {
    const std::string safari = "file:///Applications/Safari.app/";
    const std::string mail = "file:///Applications/Mail.app/";
    // The same app with a label, an identifier and a bookmark added. None of these is part of the
    // identity, which is made of the kind and the path.
    PlistValue bookmarked = fileTile("file-tile", safari, "Safari", "com.apple.Safari");
    bookmarked.ifDictionary()
        ->at("tile-data")
        .ifDictionary()
        ->emplace("book", PlistValue::data({1, 2}));

    const DockLayout plain =
        DockLayout::make({fileTile("file-tile", safari), fileTile("file-tile", mail)}, {});
    const DockLayout marked = DockLayout::make({bookmarked, fileTile("file-tile", mail)}, {});
    EXPECT_EQ(plain.signature(), marked.signature());
    // Equal signatures don't mean equal layouts: the stored dictionaries still differ.
    EXPECT_NE(plain, marked);

    const DockLayout swapped =
        DockLayout::make({fileTile("file-tile", mail), fileTile("file-tile", safari)}, {});
    EXPECT_NE(plain.signature(), swapped.signature());
    EXPECT_EQ(plain.signature().apps, (std::vector<std::string>{"app|/Applications/Safari.app",
                                                                "app|/Applications/Mail.app"}));

    // Same two tiles, but one sits in the other section; signatures keep the sections apart, so
    // that counts as a change.
    const DockLayout inOthers =
        DockLayout::make({fileTile("file-tile", mail)}, {fileTile("file-tile", safari)});
    EXPECT_NE(plain.signature(), inOthers.signature());
}

TEST(DockLayoutTest, MakeStoresEachGivenPart) {
    const DockLayout bare = DockLayout::make({labelTile("a")}, {});
    // Both sections are stored even when empty, while settings that weren't given leave no key
    // behind.
    EXPECT_EQ(bare.values, (DomainDictionary{{"persistent-apps", arr({labelTile("a")})},
                                             {"persistent-others", arr({})}}));

    // Sizes are cut towards zero and stored as integers: 48.9 becomes 48 and -3.7 becomes -3,
    // where rounding down would give -4. Negative sizes aren't raised to zero.
    const DockLayout full =
        DockLayout::make({}, {labelTile("b")}, 48.9, -3.7, true, DockPosition::left, false, true);
    EXPECT_EQ(full.values, (DomainDictionary{{"persistent-apps", arr({})},
                                             {"persistent-others", arr({labelTile("b")})},
                                             {"tilesize", i(48)},
                                             {"largesize", i(-3)},
                                             {"magnification", b(true)},
                                             {"orientation", s("left")},
                                             {"autohide", b(false)},
                                             {"show-recents", b(true)}}));
}

// Converting a double outside the integer's range is undefined in C++, so make has to test the
// range before it converts.
TEST(DockLayoutTest, MakeGivesSizesNoIntegerCanHoldTheirDefaults) {
    const double below = -9223372036854775808.0;  // -2^63, the smallest integer
    const double top = 9223372036854774784.0;     // the largest double below 2^63
    const std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        double size;
        std::int64_t tileSize;
        std::int64_t largeSize;
    };
    // Each size is passed for both settings, so the fallback shows as 48 and 64. The lower limit
    // belongs to the range and the upper one, 2^63, does not. The largest 64-bit integer rounds up
    // to 2^63 as a double, so a test for "not greater than" it would let 2^63 through. The last
    // double that fits is 1024 below.
    const Case cases[] = {
        {nan, 48, 64},
        {inf, 48, 64},
        {-inf, 48, 64},
        {9223372036854775808.0, 48, 64},
        {1e300, 48, 64},
        {-1e19, 48, 64},
        {below, smallest, smallest},
        {top, 9223372036854774784, 9223372036854774784},
        {0.99, 0, 0},
    };
    for (const Case& c : cases) {
        const DockLayout layout = DockLayout::make({}, {}, c.size, c.size);
        EXPECT_EQ(layout.values.at("tilesize"), i(c.tileSize)) << c.size;
        EXPECT_EQ(layout.values.at("largesize"), i(c.largeSize)) << c.size;
    }
}

TEST(DockLayoutTest, JsonHoldsValuesInOneKeyForm) {
    DockLayout layout;
    layout.values = {{"tilesize", r(48)}, {"autohide", b(false)}};
    const nlohmann::json expected = {
        {"values", {{"tilesize", {{"r", 48.0}}}, {"autohide", {{"b", false}}}}}};
    EXPECT_EQ(layout.toJson(), expected);
    // An empty layout still writes its values key, because decoding reports an error when the key
    // is absent.
    EXPECT_EQ(DockLayout().toJson(), (nlohmann::json{{"values", nlohmann::json::object()}}));
}

TEST(DockLayoutTest, JsonRoundTripThroughTheWriter) {
    PlistValue tile =
        fileTile("file-tile", "file:///Applications/Safari.app/", "Safari", "com.apple.Safari");
    // The bytes include 0 and 255, the two ends of the range, to show that binary data survives
    // being written as text.
    tile.ifDictionary()
        ->at("tile-data")
        .ifDictionary()
        ->emplace("book", PlistValue::data({0, 255, 7}));
    // Too large for 32 bits, so a narrower integer anywhere on the way would change it.
    tile.ifDictionary()->emplace("GUID", i(1234567890123));
    DockLayout layout = DockLayout::make({tile, DockTile::spacer(true)},
                                         {webTile("https://example.com/a/b", "Example")}, 36, 64,
                                         true, DockPosition::right, false, false);
    // Replaces the integers that make stored with reals, so that both number kinds go through the
    // round trip.
    layout.values.edit()["tilesize"] = r(36.5);
    layout.values.edit()["largesize"] = r(64);

    for (bool pretty : {true, false}) {
        const std::string text = JsonWriter::write(layout.toJson(), {pretty, true});
        const DockLayout back = DockLayout::fromJson(nlohmann::json::parse(text));
        EXPECT_EQ(back, layout);
        // A whole real is the delicate case: 64.0 must not come back as the integer 64, even if
        // the text shows no fraction.
        EXPECT_EQ(back.values.at("largesize").kind(), PlistValue::Kind::real);
    }
}

TEST(DockLayoutTest, JsonDecodingErrors) {
    struct Case {
        const char* name;
        nlohmann::json json;
        DecodingError::Kind kind;
    };
    // The key is matched by exact case, and null is told apart from a missing key. An unknown kind
    // name counts as corrupted data, whereas a known kind with the wrong content, such as the text
    // "48" under i, is a type mismatch and isn't converted.
    const Case cases[] = {
        {"no values", nlohmann::json::object(), DecodingError::Kind::keyNotFound},
        {"misspelt", {{"Values", nlohmann::json::object()}}, DecodingError::Kind::keyNotFound},
        {"values null", {{"values", nullptr}}, DecodingError::Kind::valueNotFound},
        {"values an array",
         {{"values", nlohmann::json::array()}},
         DecodingError::Kind::typeMismatch},
        {"not an object", nlohmann::json::array(), DecodingError::Kind::typeMismatch},
        {"value not one-key",
         {{"values", {{"tilesize", {{"x", 1}}}}}},
         DecodingError::Kind::dataCorrupted},
        {"value of the wrong type",
         {{"values", {{"tilesize", {{"i", "48"}}}}}},
         DecodingError::Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure line is reached only if decoding returns normally. An exception of another
        // type isn't caught here, so GoogleTest reports it as a failure and the remaining rows
        // don't run.
        try {
            DockLayout::fromJson(c.json, "layout");
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
        }
    }
}

}  // namespace
}  // namespace quorvel

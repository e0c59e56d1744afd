/*
 * Edits to a Dock layout are checked here: moving, adding and removing tiles, and turning a
 * dropped path into a tile. The edits are called on const layouts and return a new one, so a
 * single input can serve a whole table of cases. Tiles are stood for by their labels: a helper
 * builds a section from short names and another reads the names back, which lets an expected order
 * be written as a plain list. Where a label can't tell two tiles apart, the stored values are
 * compared instead.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/dock/DockLayout.h"
#include "tests/layout/TileValues.h"

namespace quorvel {
namespace {

using namespace testing;

// Positions at the ends of the integer range show that an edit clamps before it does arithmetic;
// adding one to this value would overflow.
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

// Writes straight into the values under the section's key and leaves the other section absent
// rather than empty. The tests for a missing section depend on that difference.
DockLayout sectionOf(std::vector<std::string> names, DockSection section = DockSection::apps) {
    PlistValue::Array tiles;
    for (const std::string& name : names) tiles.push_back(labelTile(name));
    DockLayout layout;
    layout.values.edit()[std::string(key(section))] = arr(std::move(tiles));
    return layout;
}

std::vector<std::string> names(const DockLayout& layout, DockSection section = DockSection::apps) {
    return labels(layout.tiles(section));
}

using Names = std::vector<std::string>;

TEST(DockLayoutEditsTest, Moving) {
    struct Case {
        std::int64_t from;
        std::int64_t to;
        Names result;
    };
    // The target counts in the list after the tile has been taken out. Moving 0 to 2 in a b c d
    // leaves b c d, and a then lands at index 2: b c a d. Targets outside the list go to the
    // nearer end, while a source outside 0 to 3 changes nothing.
    const Case cases[] = {
        {0, 2, {"b", "c", "a", "d"}},       {3, 0, {"d", "a", "b", "c"}},
        {1, 1, {"a", "b", "c", "d"}},       {3, 99, {"a", "b", "c", "d"}},
        {0, 99, {"b", "c", "d", "a"}},      {0, largest, {"b", "c", "d", "a"}},
        {2, -5, {"c", "a", "b", "d"}},      {2, smallest, {"c", "a", "b", "d"}},
        {4, 0, {"a", "b", "c", "d"}},       {-1, 0, {"a", "b", "c", "d"}},
        {largest, 0, {"a", "b", "c", "d"}},
    };
    for (DockSection section : {DockSection::apps, DockSection::others}) {
        const DockLayout layout = sectionOf({"a", "b", "c", "d"}, section);
        for (const Case& c : cases) {
            EXPECT_EQ(names(layout.moving(section, c.from, c.to), section), c.result)
                << c.from << " → " << c.to;
        }
    }
}

// Whole layouts are compared, so the text must survive as it is and a missing section must not
// turn up as an empty array.
TEST(DockLayoutEditsTest, MovingInASectionThatIsNoArrayChangesNothing) {
    DockLayout text;
    text.values.edit()["persistent-apps"] = s("a");
    EXPECT_EQ(text.moving(DockSection::apps, 0, 1), text);
    EXPECT_EQ(DockLayout().moving(DockSection::others, 0, 1), DockLayout());
}

TEST(DockLayoutEditsTest, Adding) {
    struct Case {
        const char* name;
        std::string tile;
        std::optional<std::int64_t> at;
        Names result;
    };
    // Without a position the tile goes to the end. A given position counts in the list before the
    // twin is taken out, so a twin standing in front of it shifts it down by one: for b at 3,
    // removing b leaves a c d, the position becomes 2 and the result is a c b d. A twin at or
    // behind the position causes no shift. This differs from moving, where the target counts after
    // removal.
    const Case cases[] = {
        {"new at the end", "e", {}, {"a", "b", "c", "d", "e"}},
        {"new in between", "e", 2, {"a", "b", "e", "c", "d"}},
        {"new before the start", "e", -3, {"e", "a", "b", "c", "d"}},
        {"new far beyond the end", "e", largest, {"a", "b", "c", "d", "e"}},
        {"smallest position", "e", smallest, {"e", "a", "b", "c", "d"}},
        {"twin moves to the front", "c", 0, {"c", "a", "b", "d"}},
        {"twin before the position", "b", 3, {"a", "c", "b", "d"}},
        {"twin at the position", "b", 1, {"a", "b", "c", "d"}},
        {"twin added at the end", "a", {}, {"b", "c", "d", "a"}},
        {"twin far beyond the end", "a", largest, {"b", "c", "d", "a"}},
    };
    const DockLayout layout = sectionOf({"a", "b", "c", "d"});
    for (const Case& c : cases) {
        EXPECT_EQ(names(layout.adding(labelTile(c.tile), DockSection::apps, c.at)), c.result)
            << c.name;
    }
}

// The extra GUID doesn't stop the new tile from matching, so twins are found by identity and not
// by equal dictionaries. Only the a at index 0 goes; the one that stood at index 2 stays and ends
// up at index 1.
TEST(DockLayoutEditsTest, AddingReplacesOnlyTheFirstTwinWithTheNewDictionary) {
    PlistValue newA = labelTile("a");
    newA.ifDictionary()->emplace("GUID", i(7));
    const DockLayout result = sectionOf({"a", "b", "a", "c"}).adding(newA, DockSection::apps, {});
    EXPECT_EQ(names(result), (Names{"b", "a", "c", "a"}));
    // Both remaining tiles carry the label a, so only the full values show that the new dictionary
    // is last and the old one was kept.
    EXPECT_EQ(result.values.at("persistent-apps").arrayValue()->back(), newA);
    EXPECT_EQ(result.values.at("persistent-apps").arrayValue()->at(1), labelTile("a"));
}

TEST(DockLayoutEditsTest, AddingCreatesOrReplacesAMissingSection) {
    const DockLayout withApps = sectionOf({"a"});
    // Position 5 lies beyond the end of a section that doesn't exist yet, so the tile becomes the
    // first element of a new array.
    const DockLayout added = withApps.adding(labelTile("f"), DockSection::others, 5);
    EXPECT_EQ(added.values.at("persistent-others"), arr({labelTile("f")}));
    EXPECT_EQ(names(added), (Names{"a"}));

    DockLayout text = withApps;
    text.values.edit()["persistent-others"] = s("junk");
    // A value that is no array gives way to one holding just the new tile, whereas moving leaves
    // such a value alone.
    EXPECT_EQ(text.adding(labelTile("f"), DockSection::others, {}).values.at("persistent-others"),
              arr({labelTile("f")}));
}

TEST(DockLayoutEditsTest, Removing) {
    const DockLayout layout = sectionOf({"a", "b", "c"}, DockSection::others);
    EXPECT_EQ(names(layout.removing(DockSection::others, 1), DockSection::others),
              (Names{"a", "c"}));
    // -1 and 3 are the nearest positions outside the valid 0 to 2.
    for (std::int64_t index : {std::int64_t(-1), std::int64_t(3), largest, smallest}) {
        EXPECT_EQ(layout.removing(DockSection::others, index), layout) << index;
    }
    // Only persistent-others is present, so there is nothing to remove, and the attempt must not
    // create persistent-apps.
    EXPECT_EQ(layout.removing(DockSection::apps, 0), layout);
    EXPECT_FALSE(layout.removing(DockSection::apps, 0).values.contains("persistent-apps"));
}

TEST(DockLayoutEditsTest, DroppedItemsBecomeDockTiles) {
    struct Case {
        const char* name;
        std::string path;
        bool isDirectory;
        std::optional<std::string> bundleID;
        DockSection section;
        PlistValue tile;
    };
    // Holds exactly two outer members, so a dropped tile with any further one, such as a GUID,
    // would fail the comparison.
    auto tile = [](const char* type, PlistValue::Dictionary data) {
        return dict({{"tile-type", s(type)}, {"tile-data", dict(std::move(data))}});
    };
    const PlistValue safariURL = fileData("file:///Applications/Safari.app/");
    // The .app ending decides first, in any letter case, so Tool.APP becomes an app tile with a
    // trailing slash in its URL even when not flagged as a directory. A missing and an empty
    // identifier both leave the member out, and a folder ignores the identifier it is given. App
    // and folder labels lose their ending (Work.2024 becomes Work), while a file keeps it.
    const Case cases[] = {
        {"app with its identifier", "/Applications/Safari.app", true, "com.apple.Safari",
         DockSection::apps,
         tile("file-tile", {{"file-label", s("Safari")},
                            {"bundle-identifier", s("com.apple.Safari")},
                            {"file-data", safariURL}})},
        {"app without identifier",
         "/Applications/Safari.app",
         true,
         {},
         DockSection::apps,
         tile("file-tile", {{"file-label", s("Safari")}, {"file-data", safariURL}})},
        {"app with an empty identifier", "/Applications/Safari.app", true, "", DockSection::apps,
         tile("file-tile", {{"file-label", s("Safari")}, {"file-data", safariURL}})},
        {"app not flagged as folder, in capitals", "/Applications/Tool.APP", false, "t.id",
         DockSection::apps,
         tile("file-tile", {{"file-label", s("Tool")},
                            {"bundle-identifier", s("t.id")},
                            {"file-data", fileData("file:///Applications/Tool.APP/")}})},
        {"folder", "/Users/me/Work.2024", true, "ignored", DockSection::others,
         tile("directory-tile", {{"file-label", s("Work")},
                                 {"file-type", i(2)},
                                 {"showas", i(0)},
                                 {"displayas", i(1)},
                                 {"arrangement", i(1)},
                                 {"file-data", fileData("file:///Users/me/Work.2024/")}})},
        {"file",
         "/Users/me/report.pdf",
         false,
         {},
         DockSection::others,
         tile("file-tile", {{"file-label", s("report.pdf")},
                            {"file-data", fileData("file:///Users/me/report.pdf")}})},
        {"file with a space",
         "/Users/me/My Report.pdf",
         false,
         {},
         DockSection::others,
         tile("file-tile", {{"file-label", s("My Report.pdf")},
                            {"file-data", fileData("file:///Users/me/My%20Report.pdf")}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [value, section] = DockTile::dropped(c.path, c.isDirectory, c.bundleID);
        EXPECT_EQ(section, c.section);
        EXPECT_EQ(value, c.tile);
    }
}

// A tile made from a drop and one made by DockTile::app must share an identity, or the drop would
// add a second Safari instead of moving the one at index 1 to the front.
TEST(DockLayoutEditsTest, ADroppedAppAlreadyInTheSectionMoves) {
    const auto [safari, section] =
        DockTile::dropped("/Applications/Safari.app", true, "com.apple.Safari");
    const DockLayout layout =
        DockLayout::make({DockTile::app("Mail", "/Applications/Mail.app", "com.apple.mail"),
                          DockTile::app("Safari", "/Applications/Safari.app", "com.apple.Safari")},
                         {});
    const DockLayout result = layout.adding(safari, section, 0);
    EXPECT_EQ(labels(result.apps()), (Names{"Safari", "Mail"}));
    // The identity uses the plain path, without the trailing slash that the URL of a dropped app
    // has.
    EXPECT_EQ(result.apps()[0].identity(), "app|/Applications/Safari.app");
}

}  // namespace
}  // namespace quorvel

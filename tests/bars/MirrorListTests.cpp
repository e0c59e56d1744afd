/*
 * Checks how a Dock layout and the running apps are merged into one mirrored layout. Each test
 * builds a Dock from property-list values, passes it to MirrorList::layout with the running apps
 * and reads the result back through section(). Tiles are compared as text lines from describe(),
 * or as raw values where nothing inside a tile may change. Order counts in these comparisons: a
 * running Finder that the Dock lacks comes first, then the Dock's own tiles, then the other
 * running apps.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/bars/MirrorList.h"
#include "core/dock/DockKey.h"

namespace quorvel {
namespace {

const std::string appsKey(DockKey::apps);
const std::string othersKey(DockKey::others);

// A missing or mistyped section is recorded as a failure but yields an empty array, so the calling
// test runs on and reports its other expectations too.
PlistValue::Array section(const DockLayout& layout, const std::string& key) {
    auto found = layout.values.find(key);
    if (found == layout.values.end() || !found->second.arrayValue()) {
        ADD_FAILURE() << key << " is not an array";
        return {};
    }
    return *found->second.arrayValue();
}

// label|bundle identifier|URL of each app tile, to compare whole lists at a glance.
std::vector<std::string> describe(const PlistValue::Array& tiles) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const DockTile tile(tiles[i], static_cast<std::int64_t>(i));
        // A missing identifier prints as "-" and an empty one as nothing, so "Tool|-|..." and
        // "Tool||..." are different tiles to these tests.
        lines.push_back(tile.label + "|" + tile.bundleID.value_or("-") + "|" +
                        (tile.url ? tile.url->absoluteString() : "-"));
    }
    return lines;
}

DockLayout dockWith(PlistValue::Array apps, PlistValue::Array others = {}) {
    DockLayout dock;
    dock.values.edit()[appsKey] = PlistValue::array(std::move(apps));
    dock.values.edit()[othersKey] = PlistValue::array(std::move(others));
    return dock;
}

// A Dock tile as the Dock writes one, with members the mirror list never reads.
PlistValue dockApp(const std::string& label, const std::string& path,
                   std::optional<std::string> bundleID) {
    // The path is turned into a URL as a directory, which is why the expected URLs end in a slash.
    PlistValue::Dictionary fileData = {
        {"_CFURLString", PlistValue::string(Url::fromFilePath(path, true).absoluteString())},
        {"_CFURLStringType", PlistValue::integer(15)}};
    PlistValue::Dictionary tileData = {{"file-label", PlistValue::string(label)},
                                       {"file-data", PlistValue::dictionary(fileData)},
                                       {"book", PlistValue::data({1, 2, 3})},
                                       {"file-mod-date", PlistValue::integer(3600)}};
    // Without an identifier the key is left out altogether, which is not the same as storing an
    // empty string; the table below uses both forms.
    if (bundleID) tileData["bundle-identifier"] = PlistValue::string(*bundleID);
    return PlistValue::dictionary({{"tile-type", PlistValue::string("file-tile")},
                                   {"tile-data", PlistValue::dictionary(tileData)},
                                   {"GUID", PlistValue::integer(42)}});
}

const RunningApp finder{"com.apple.finder", "/System/Library/CoreServices/Finder.app", "Finder"};
const RunningApp mail{"com.apple.mail", "/Applications/Mail.app", "Mail"};
const RunningApp notes{"com.apple.Notes", "/Applications/Notes.app", "Notes"};
// Has no bundle identifier, so its path is all it can be matched by.
const RunningApp tool{std::nullopt, "/opt/Tool.app", "Tool"};

// With no Dock at all, the two sections are the only keys. A Dock that was read but holds no tile
// size gets a default instead, as the tile size test shows.
TEST(MirrorList, NothingReadGivesEmptySectionsAndNoTileSize) {
    const DockLayout mirror = MirrorList::layout(std::nullopt, {});
    EXPECT_EQ(mirror.values.size(), 2u);
    EXPECT_TRUE(section(mirror, appsKey).empty());
    EXPECT_TRUE(section(mirror, othersKey).empty());
}

// Each row gives a Dock, the running apps and the full list of tiles expected, so a duplicate, a
// lost tile or a wrong order fails the row.
TEST(MirrorList, AppsOfTheDockPlusRunningApps) {
    const PlistValue dockMail = dockApp("Mail", "/Applications/Mail.app", "com.apple.mail");
    const PlistValue dockFinderById =
        dockApp("Finder", "/elsewhere/Finder.app", "com.apple.finder");
    const PlistValue dockFinderByPath =
        dockApp("Finder", "/System/Library/CoreServices/Finder.app", std::nullopt);
    const PlistValue movedMail = dockApp("Mail", "/Users/me/Mail.app", "com.apple.mail");
    // The dot segment and the trailing slash make this path differ as text from the running tool's
    // "/opt/Tool.app", so a match needs both to be standardised. The Dock's tile still keeps its
    // own spelling.
    const PlistValue toolByPath = dockApp("Tool", "/opt/./Tool.app/", std::nullopt);
    const std::string mailTile = "Mail|com.apple.mail|file:///Applications/Mail.app/";
    const std::string notesTile = "Notes|com.apple.Notes|file:///Applications/Notes.app/";
    const std::string finderTile =
        "Finder|com.apple.finder|file:///System/Library/CoreServices/Finder.app/";
    // A tile made for a running app without an identifier carries an empty one, hence nothing
    // between the bars, while a tile kept from the Dock shows "-".
    const std::string toolTile = "Tool||file:///opt/Tool.app/";

    // Where a Dock tile and a running app match, the Dock's tile wins with its own URL. The Finder
    // is special in two ways: it goes to the front when the Dock lacks it, and it gets its system
    // path even when none is reported, where another app without a path gets no tile.
    const struct {
        const char* name;
        std::optional<DockLayout> dock;
        std::vector<RunningApp> running;
        std::vector<std::string> expected;
    } cases[] = {
        {"the Finder runs but the Dock lacks it",
         dockWith({dockMail}),
         {mail, finder},
         {finderTile, mailTile}},
        {"the Finder without a path",
         dockWith({}),
         {{"com.apple.finder", std::nullopt, "Finder"}},
         {finderTile}},
        {"the Finder in the Dock by bundle identifier",
         dockWith({dockFinderById}),
         {finder},
         {"Finder|com.apple.finder|file:///elsewhere/Finder.app/"}},
        {"the Finder in the Dock by path",
         dockWith({dockFinderByPath}),
         {finder},
         {"Finder|-|file:///System/Library/CoreServices/Finder.app/"}},
        {"the Finder not running", dockWith({dockMail}), {mail}, {mailTile}},
        {"an app kept in the Dock elsewhere is matched by bundle identifier",
         dockWith({movedMail}),
         {mail},
         {"Mail|com.apple.mail|file:///Users/me/Mail.app/"}},
        {"an app without bundle identifier is matched by standardised path",
         dockWith({toolByPath}),
         {tool},
         {"Tool|-|file:///opt/./Tool.app/"}},
        {"running apps follow the Dock's, in order",
         dockWith({dockMail}),
         {notes, mail, tool},
         {mailTile, notesTile, toolTile}},
        {"two instances of one app give one tile", std::nullopt, {notes, notes}, {notesTile}},
        {"apps without bundle identifier are told apart by path",
         std::nullopt,
         {tool, {"", "/opt/Other.app", "Other"}, tool, {std::nullopt, "/opt/Other.app", "Other"}},
         {toolTile, "Other||file:///opt/Other.app/"}},
        {"an app without a path gets no tile",
         std::nullopt,
         {{"com.example.pathless", std::nullopt, "Pathless"}, notes},
         {notesTile}},
        {"an empty bundle identifier matches no Dock tile by itself",
         dockWith({dockApp("Blank", "/opt/Blank.app", "")}),
         {{"", "/opt/Tool.app", "Tool"}},
         {"Blank||file:///opt/Blank.app/", toolTile}},
    };
    for (const auto& c : cases) {
        const DockLayout mirror = MirrorList::layout(c.dock, c.running);
        EXPECT_EQ(describe(section(mirror, appsKey)), c.expected) << c.name;
    }
}

// Tiles are carried over as raw values, including members the list doesn't read, a spacer, and an
// entry that is no tile at all.
TEST(MirrorList, KeepsTheDocksTilesUnchanged) {
    const PlistValue spacer =
        PlistValue::dictionary({{"tile-type", PlistValue::string("spacer-tile")},
                                {"tile-data", PlistValue::dictionary({})}});
    const PlistValue odd = PlistValue::string("not a tile");
    const PlistValue folder = DockTile::folder("Downloads", "/Users/me/Downloads", 1, 0, 2);
    const PlistValue::Array apps = {dockApp("Mail", "/Applications/Mail.app", "com.apple.mail"),
                                    spacer, odd};
    DockLayout dock = dockWith(apps, {folder});
    dock.values.edit()["autohide"] = PlistValue::boolean(true);
    dock.values.edit()["tilesize"] = PlistValue::real(47.6);

    const DockLayout mirror = MirrorList::layout(dock, {finder, notes});
    const PlistValue::Array mirrored = section(mirror, appsKey);
    // Five tiles: the Finder put in front, the three Dock entries at 1 to 3, and Notes at the end.
    ASSERT_EQ(mirrored.size(), 5u);
    // The range from 1 up to but excluding 4 is the Dock's own part. Comparing raw values catches
    // a tile that was parsed and written again with something lost.
    EXPECT_EQ(PlistValue::Array(mirrored.begin() + 1, mirrored.begin() + 4), apps);
    EXPECT_EQ(mirrored[4], DockTile::app("Notes", "/Applications/Notes.app", "com.apple.Notes"));
    EXPECT_EQ(section(mirror, othersKey), PlistValue::Array{folder});
    // The fraction is cut off, not rounded: 47.6 gives 47, where rounding would give 48. Other
    // settings, such as autohide, are left behind.
    EXPECT_EQ(mirror.values.at("tilesize"), PlistValue::integer(47));
    EXPECT_FALSE(mirror.values.contains("autohide"));
}

// A usable number is cut to a whole one; a missing, non-numeric, non-finite or hugely oversized
// value gives 48. The real values that no 64-bit integer can hold matter most, since converting
// them directly is undefined in C++.
TEST(MirrorList, TileSizeIsAWholeNumberAndNeverDamaged) {
    const struct {
        std::optional<PlistValue> stored;
        std::int64_t expected;
    } cases[] = {
        {PlistValue::real(47.6), 47},
        {PlistValue::integer(36), 36},
        {std::nullopt, 48},
        {PlistValue::string("64"), 48},
        {PlistValue::real(std::numeric_limits<double>::quiet_NaN()), 48},
        {PlistValue::real(std::numeric_limits<double>::infinity()), 48},
        {PlistValue::real(1e300), 48},
        {PlistValue::integer(std::numeric_limits<std::int64_t>::max()), 48},
    };
    for (const auto& c : cases) {
        DockLayout dock;
        // An empty optional leaves the key out, so this row tests a Dock that was read but has no
        // tile size.
        if (c.stored) dock.values.edit()["tilesize"] = *c.stored;
        const DockLayout mirror = MirrorList::layout(dock, {});
        EXPECT_EQ(mirror.values.at("tilesize"), PlistValue::integer(c.expected)) << c.expected;
        EXPECT_TRUE(section(mirror, appsKey).empty());
    }
}

// Both sections must come back as arrays even though the Dock holds a string and a dictionary
// there; section() would record a failure otherwise. Running apps are still added to the emptied
// list.
TEST(MirrorList, SectionsThatAreNoArraysCountAsEmpty) {
    DockLayout dock;
    dock.values.edit()[appsKey] = PlistValue::string("apps");
    dock.values.edit()[othersKey] = PlistValue::dictionary({});
    const DockLayout mirror = MirrorList::layout(dock, {notes});
    EXPECT_EQ(describe(section(mirror, appsKey)),
              std::vector<std::string>{"Notes|com.apple.Notes|file:///Applications/Notes.app/"});
    EXPECT_TRUE(section(mirror, othersKey).empty());
}

}  // namespace
}  // namespace quorvel

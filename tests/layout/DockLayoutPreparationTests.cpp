#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/dock/DockLayout.h"
#include "core/dock/FileLocator.h"
#include "tests/layout/TileValues.h"

namespace quorvel {
namespace {

using namespace testing;

// Answers from fixed lists and records every question in order.
class RecordingLocator : public FileLocator {
public:
    std::set<std::string> existing;           // standardised paths
    std::map<std::string, std::string> apps;  // bundle identifier → URL text
    // Mutable because the locator's methods are const and still have to log.
    mutable std::vector<std::string> calls;

    // Logs the URL text just as it was asked, with its slash and percent escapes, but looks it up
    // by standardised path.
    bool fileExists(const Url& url) const override {
        calls.push_back("fileExists " + url.absoluteString());
        return existing.contains(url.standardizedPath());
    }
    // An unknown identifier is logged as well and answered with nullopt, which leaves the tile
    // without a new place.
    std::optional<Url> appURL(const std::string& bundleID) const override {
        calls.push_back("appURL " + bundleID);
        auto found = apps.find(bundleID);
        return found == apps.end() ? std::nullopt : Url::parse(found->second);
    }
};

// Finds every path, so preparation has no ground to drop or repoint a tile.
class EverythingExists : public FileLocator {
public:
    bool fileExists(const Url&) const override { return true; }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

// The reference points into the given tile, so writing through it changes that tile. The tile must
// be a dictionary that holds tile-data, since neither step checks for it.
PlistValue& tileData(PlistValue& tile) {
    return tile.ifDictionary()->at("tile-data");
}

// The moved app as the Dock stored it: a plain path, a bookmark and members nobody reads.
PlistValue movedNotes() {
    // Builds a fresh value on each call, so a test can turn one copy into the expected result
    // while another stays in the input.
    return dict(
        {{"tile-type", s("file-tile")},
         {"GUID", i(99)},
         {"tile-data", dict({{"file-label", s("Notes")},
                             {"bundle-identifier", s("com.example.notes")},
                             {"book", PlistValue::data({0x62, 0x6f, 0x6f, 0x6b})},
                             {"file-mod-date", i(3600)},
                             {"file-data", dict({{"_CFURLString", s("/Applications/Old/Notes.app")},
                                                 {"_CFURLStringType", i(0)},
                                                 {"_CFURLAliasData", PlistValue::data({9})}})}})}});
}

// One layout that meets each outcome, with the locator that fits it: Safari exists, Notes has
// moved, Gone and the old folder are missing, and the spacer and the web link have no file to look
// for. The paths in the tiles and in the locator must be changed together.
struct Scenario {
    PlistValue safari =
        fileTile("file-tile", "file:///Applications/Safari.app/", "Safari", "com.apple.Safari");
    PlistValue notes = movedNotes();
    PlistValue gone = fileTile("file-tile", "file:///Applications/Gone.app/", "Gone");
    PlistValue spacer = DockTile::spacer(false);
    PlistValue web = webTile("https://example.com/", "Example");
    PlistValue oldFolder = fileTile("directory-tile", "file:///Users/me/Old%20Projects/");

    DockLayout layout() const {
        DockLayout result = DockLayout::make({safari, notes, gone, spacer}, {web, oldFolder});
        // A real number, which make would not store, shows that settings pass through preparation
        // with their kind intact.
        result.values.edit()["tilesize"] = r(40);
        return result;
    }
    RecordingLocator locator() const {
        RecordingLocator result;
        // The old place of Notes is absent and only the new one is listed, which is what makes it
        // a moved app and not a missing one.
        result.existing = {"/Applications/Safari.app", "/Applications/Notes.app"};
        result.apps = {{"com.example.notes", "file:///Applications/Notes.app/"}};
        return result;
    }
};

TEST(DockLayoutPreparationTest, LeavesOutMissingTilesAndRepointsMovedApps) {
    const Scenario scenario;
    const DockLayout input = scenario.layout();
    const RecordingLocator locator = scenario.locator();

    const DockLayout::Prepared prepared = input.prepared(locator);

    PlistValue repointed = movedNotes();
    PlistValue::Dictionary& data = *tileData(repointed).ifDictionary();
    // The bookmark goes along with the old location, while the GUID, label, identifier,
    // modification date and alias data stay as they were.
    data.erase("book");
    // The string and its type change together: a plain path with type 0 becomes a file URL with
    // type 15.
    data["file-data"] = dict({{"_CFURLString", s("file:///Applications/Notes.app/")},
                              {"_CFURLStringType", i(15)},
                              {"_CFURLAliasData", PlistValue::data({9})}});
    DockLayout expected =
        DockLayout::make({scenario.safari, repointed, scenario.spacer}, {scenario.web});
    expected.values.edit()["tilesize"] = r(40);
    EXPECT_EQ(prepared.layout, expected);

    const auto apps = input.apps();
    const auto others = input.others();
    // Reported tiles are those of the input, app section first. The index counts within the tile's
    // own section, so the old folder has 1 and not a running number over both sections.
    EXPECT_EQ(prepared.skipped, (std::vector<DockTile>{apps[2], others[1]}));
    EXPECT_EQ(prepared.moved, (std::vector<DockTile>{apps[1]}));
    // A moved tile is reported with its old URL; the new one appears only in the prepared layout.
    EXPECT_EQ(prepared.moved[0].url->absoluteString(), "file:///Applications/Old/Notes.app");
    EXPECT_EQ(prepared.skipped[1].index, 1);

    // Tiles are asked about in section order. Notes takes three questions: the old place, the
    // identifier, then whether the place found really exists. Gone has no identifier and stops
    // after one, and the spacer and the web link cause none.
    EXPECT_EQ(locator.calls, (std::vector<std::string>{
                                 "fileExists file:///Applications/Safari.app/",
                                 "fileExists file:///Applications/Old/Notes.app",
                                 "appURL com.example.notes",
                                 "fileExists file:///Applications/Notes.app/",
                                 "fileExists file:///Applications/Gone.app/",
                                 "fileExists file:///Users/me/Old%20Projects/",
                             }));

    // Reads the repointed element back as a tile, to show that the identity follows the new URL
    // while label and identifier stay.
    const DockTile moved(prepared.layout.values.at("persistent-apps").arrayValue()->at(1), 1);
    EXPECT_EQ(moved.identity(), "app|/Applications/Notes.app");
    EXPECT_EQ(moved.label, "Notes");
    EXPECT_EQ(moved.bundleID, "com.example.notes");
}

TEST(DockLayoutPreparationTest, IsMissingAndFateAgreeWithPreparation) {
    const Scenario scenario;
    const DockLayout input = scenario.layout();
    const RecordingLocator locator = scenario.locator();
    const auto prepared = input.prepared(locator);
    for (const char* section : {"persistent-apps", "persistent-others"}) {
        const PlistValue::Array& elements = *input.values.at(section).arrayValue();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            // Built from the raw element and its array position, so that it can be found among the
            // reported tiles.
            const DockTile tile(elements[i], static_cast<std::int64_t>(i));
            const bool skipped =
                std::ranges::find(prepared.skipped, tile) != prepared.skipped.end();
            const bool moved = std::ranges::find(prepared.moved, tile) != prepared.moved.end();
            // A moved app does not count as missing, although its stored path no longer exists.
            EXPECT_EQ(tile.isMissing(locator), skipped) << tile.identity();
            EXPECT_EQ(DockTile::fate(elements[i], locator), skipped ? DockTile::Fate::leftOut
                                                            : moved ? DockTile::Fate::moved
                                                                    : DockTile::Fate::kept)
                << tile.identity();
        }
    }
}

TEST(DockLayoutPreparationTest, AsksTheLocatorOnlyWhatItNeeds) {
    struct Case {
        const char* name;
        PlistValue tile;
        std::map<std::string, std::string> apps;
        bool kept;
        std::vector<std::string> calls;
    };
    const std::string gone = "file:///Applications/Gone.app/";
    // A missing file is looked up by identifier only if the tile has one, and the place found is
    // checked too before it is accepted. Tiles that are no file tiles, or whose URL is no file
    // URL, are kept without a question, even a web link that holds a file URL.
    const Case cases[] = {
        {"bundle identifier unknown",
         fileTile("file-tile", gone, {}, "com.example.gone"),
         {},
         false,
         {"fileExists " + gone, "appURL com.example.gone"}},
        {"found place missing too",
         fileTile("file-tile", gone, {}, "com.example.gone"),
         {{"com.example.gone", "file:///Elsewhere/Gone.app/"}},
         false,
         {"fileExists " + gone, "appURL com.example.gone",
          "fileExists file:///Elsewhere/Gone.app/"}},
        {"no bundle identifier", fileTile("file-tile", gone), {}, false, {"fileExists " + gone}},
        {"web link with a file URL", webTile("file:///nowhere/"), {}, true, {}},
        {"web link", webTile("https://example.com/"), {}, true, {}},
        {"file tile with a web URL",
         fileTile("file-tile", "https://example.com/x.app"),
         {},
         true,
         {}},
        {"spacer", DockTile::spacer(true), {}, true, {}},
        {"tile without a URL", labelTile("Loose"), {}, true, {}},
        {"not a dictionary", s("file:///nowhere"), {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLocator locator;
        locator.apps = c.apps;
        const DockLayout input = DockLayout::make({c.tile}, {});
        const auto prepared = input.prepared(locator);
        EXPECT_EQ(locator.calls, c.calls);
        // With a single tile in the layout, leaving it out empties the section, so an unchanged
        // layout means the tile was kept.
        EXPECT_EQ(prepared.layout == input, c.kept);
        EXPECT_EQ(prepared.skipped.size(), c.kept ? 0u : 1u);
        EXPECT_TRUE(prepared.moved.empty());

        // The log is emptied before each further check, so isMissing and fate must each ask the
        // same questions as prepared did, no more and no fewer.
        locator.calls.clear();
        EXPECT_EQ(DockTile(c.tile, 0).isMissing(locator), !c.kept);
        EXPECT_EQ(locator.calls, c.calls);

        locator.calls.clear();
        EXPECT_EQ(DockTile::fate(c.tile, locator),
                  c.kept ? DockTile::Fate::kept : DockTile::Fate::leftOut);
        EXPECT_EQ(locator.calls, c.calls);
    }
}

// Notes keeps its plain path and its bookmark here: a tile whose file is found isn't rewritten
// into the newer URL form.
TEST(DockLayoutPreparationTest, NothingChangesWhenEverythingExists) {
    const DockLayout input = Scenario().layout();
    const auto prepared = input.prepared(EverythingExists());
    EXPECT_EQ(prepared, (DockLayout::Prepared{input, {}, {}}));
}

TEST(DockLayoutPreparationTest, SectionsThatAreNoArraysStayAsTheyAre) {
    const RecordingLocator locator;
    // Three states of the app section: absent, a text and a dictionary. The missing folder in the
    // other section shows that preparation still does its work there.
    for (const std::optional<PlistValue>& apps :
         {std::optional<PlistValue>(), std::optional(s("x")), std::optional(dict({}))}) {
        DockLayout input;
        if (apps) input.values.edit()["persistent-apps"] = *apps;
        input.values.edit()["persistent-others"] =
            arr({fileTile("directory-tile", "file:///gone/")});
        const auto prepared = input.prepared(locator);
        // An absent section must stay absent, because an empty array would be a different layout.
        EXPECT_EQ(prepared.layout.values.contains("persistent-apps"), apps.has_value());
        if (apps) {
            EXPECT_EQ(prepared.layout.values.at("persistent-apps"), *apps);
        }
        // A section that loses its last tile remains as an empty array and isn't removed.
        EXPECT_EQ(prepared.layout.values.at("persistent-others"), arr({}));
        EXPECT_EQ(prepared.skipped.size(), 1u);
    }
}

// Once the tile at 1 is left out, b.app would stand at 2 in the shortened list, so an index of 3
// proves that positions are taken from the input.
TEST(DockLayoutPreparationTest, SkippedTilesKeepTheirInputPositions) {
    const RecordingLocator locator;  // nothing exists
    const DockLayout input =
        DockLayout::make({labelTile("kept"), fileTile("file-tile", "file:///a.app/"),
                          DockTile::spacer(false), fileTile("file-tile", "file:///b.app/")},
                         {});
    const auto prepared = input.prepared(locator);
    ASSERT_EQ(prepared.skipped.size(), 2u);
    EXPECT_EQ(prepared.skipped[0].index, 1);
    EXPECT_EQ(prepared.skipped[1].index, 3);
    EXPECT_EQ(prepared.layout.apps().size(), 2u);
}

}  // namespace
}  // namespace quorvel

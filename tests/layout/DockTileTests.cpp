/*
 * Turns property-list elements into DockTile objects and compares kind, label, bundle identifier,
 * URL and identity with expected values. One large table feeds both well-formed tiles and elements
 * with missing or wrongly typed members through the constructor; the malformed ones must still
 * give a usable tile. The later tests pin down which tiles share an identity, how a Kind turns
 * into text and back, and what dictionaries the static builders produce. Those dictionaries are
 * compared with ones put together by the test helpers, and some are parsed again to close the
 * circle.
 */
#include <gtest/gtest.h>

#include "core/dock/DockTile.h"
#include "tests/layout/TileValues.h"

namespace quorvel {
namespace {

using namespace testing;
using Kind = DockTile::Kind;

// One row of the parse table. Rows are filled by position, so a new field belongs at the end, or
// every row has to change with it.
struct ParseCase {
    const char* name;
    // The whole tile, not just its "tile-data". The last row passes a bare string here to show
    // that a non-dictionary becomes Kind::other.
    PlistValue element;
    Kind kind;
    // The tile's own label if it is text. Otherwise it is taken from the reference: the last path
    // component without its extension, so "Work.2024" gives "Work", or the host for a web link.
    std::string label;
    // Stays empty when the member is missing or not text; it is not worked out from the path.
    std::optional<std::string> bundleID;
    std::optional<std::string> url;  // absolute text
    // Kind text, a bar, then the URL's path, or the label when there is no URL. With neither, the
    // part after the bar is empty, as in "file|".
    std::string identity;
};

// Wraps arbitrary tile data, so a row can leave members out or give them the wrong type, which
// fileTile does not allow.
PlistValue withData(const std::string& type, PlistValue::Dictionary data) {
    return dict({{"tile-type", s(type)}, {"tile-data", dict(std::move(data))}});
}

// Malformed members are dropped one at a time: a numeric "file-label" falls back to the name in
// the path, while the kind and URL of the same tile are still read.
TEST(DockTileTest, ParsesEveryShapeOfTile) {
    // The trailing slash stays in the tile's URL but not in its identity, which ends in
    // "Mail.app".
    const std::string mail = "file:///Applications/Mail.app/";
    const ParseCase cases[] = {
        {"app from URL text",
         fileTile("file-tile", mail),
         Kind::app,
         "Mail",
         {},
         mail,
         "app|/Applications/Mail.app"},
        {"file-label wins", fileTile("file-tile", mail, "Post", "com.example.mail"), Kind::app,
         "Post", "com.example.mail", mail, "app|/Applications/Mail.app"},
        {"plain path, type 0",
         withData("file-tile", {{"file-data", fileData("/Applications/Mail.app", i(0))}}),
         Kind::app,
         "Mail",
         {},
         "file:///Applications/Mail.app",
         "app|/Applications/Mail.app"},
        {"plain path, type real 0",
         withData("file-tile", {{"file-data", fileData("/Applications/Mail.app", r(0))}}),
         Kind::app,
         "Mail",
         {},
         "file:///Applications/Mail.app",
         "app|/Applications/Mail.app"},
        {"type other than 0 reads URL text",
         withData("file-tile", {{"file-data", fileData("/Applications/Mail.app", i(7))}}),
         Kind::app,
         "Mail",
         {},
         "/Applications/Mail.app",
         "app|/Applications/Mail.app"},
        {"type as text is not 0",
         withData("file-tile", {{"file-data", fileData("/Applications/Mail.app", s("0"))}}),
         Kind::app,
         "Mail",
         {},
         "/Applications/Mail.app",
         "app|/Applications/Mail.app"},
        {"type missing reads URL text",
         withData("file-tile", {{"file-data", fileData("file:///Users/me/doc.pdf", {})}}),
         Kind::file,
         "doc",
         {},
         "file:///Users/me/doc.pdf",
         "file|/Users/me/doc.pdf"},
        {"extension in capitals",
         fileTile("file-tile", "file:///Applications/Big.APP/"),
         Kind::app,
         "Big",
         {},
         "file:///Applications/Big.APP/",
         "app|/Applications/Big.APP"},
        {"encoded path",
         fileTile("file-tile", "file:///Applications/My%20App.app/"),
         Kind::app,
         "My App",
         {},
         "file:///Applications/My%20App.app/",
         "app|/Applications/My App.app"},
        {"dot-dot resolved",
         fileTile("file-tile", "file:///Applications/x/../Safari.app/"),
         Kind::app,
         "Safari",
         {},
         "file:///Applications/x/../Safari.app/",
         "app|/Applications/Safari.app"},
        {"empty reference", fileTile("file-tile", ""), Kind::file, "", {}, {}, "file|"},
        {"reference not text",
         withData("file-tile",
                  {{"file-label", s("Notes")},
                   {"file-data", dict({{"_CFURLString", i(3)}, {"_CFURLStringType", i(15)}})}}),
         Kind::file,
         "Notes",
         {},
         {},
         "file|Notes"},
        {"file-data not a dictionary",
         withData("file-tile", {{"file-data", s("file:///Applications/Mail.app/")}}),
         Kind::file,
         "",
         {},
         {},
         "file|"},
        {"file-label not text",
         withData("file-tile", {{"file-label", i(1)}, {"file-data", fileData(mail)}}),
         Kind::app,
         "Mail",
         {},
         mail,
         "app|/Applications/Mail.app"},
        {"bundle identifier not text",
         withData("file-tile", {{"bundle-identifier", i(1)}, {"file-data", fileData(mail)}}),
         Kind::app,
         "Mail",
         {},
         mail,
         "app|/Applications/Mail.app"},
        {"folder",
         fileTile("directory-tile", "file:///Users/me/Downloads/"),
         Kind::folder,
         "Downloads",
         {},
         "file:///Users/me/Downloads/",
         "folder|/Users/me/Downloads"},
        {"folder named with a dot",
         fileTile("directory-tile", "file:///Users/me/Work.2024/"),
         Kind::folder,
         "Work",
         {},
         "file:///Users/me/Work.2024/",
         "folder|/Users/me/Work.2024"},
        {"spacer", withData("spacer-tile", {}), Kind::spacer, "", {}, {}, "spacer|"},
        {"small spacer", withData("small-spacer-tile", {}), Kind::spacer, "", {}, {}, "spacer|"},
        {"flexible spacer", withData("flex-spacer-tile", {}), Kind::spacer, "", {}, {}, "spacer|"},
        {"web link",
         webTile("https://example.com/news?a=1", "News"),
         Kind::url,
         "News",
         {},
         "https://example.com/news?a=1",
         "url|/news"},
        {"web link takes its host as label",
         webTile("https://Example.com/news"),
         Kind::url,
         "Example.com",
         {},
         "https://Example.com/news",
         "url|/news"},
        {"web link with a file URL",
         webTile("file:///tmp/x/"),
         Kind::url,
         "",
         {},
         "file:///tmp/x/",
         "url|/tmp/x"},
        {"web link that does not parse",
         webTile("not a url", "Broken"),
         Kind::url,
         "Broken",
         {},
         {},
         "url|Broken"},
        {"web link ignores file-data",
         withData("url-tile", {{"file-data", fileData(mail)}, {"bundle-identifier", s("b.id")}}),
         Kind::url,
         "",
         "b.id",
         {},
         "url|"},
        {"tile-type missing",
         dict({{"tile-data", dict({{"file-data", fileData(mail)}, {"file-label", s("M")}})}}),
         Kind::other,
         "M",
         {},
         mail,
         "other|/Applications/Mail.app"},
        {"tile-type not text",
         dict({{"tile-type", i(1)}, {"tile-data", dict({})}}),
         Kind::other,
         "",
         {},
         {},
         "other|"},
        {"unknown tile-type",
         withData("recents-tile", {{"file-label", s("Recent")}}),
         Kind::other,
         "Recent",
         {},
         {},
         "other|Recent"},
        {"file-tile without tile-data",
         dict({{"tile-type", s("file-tile")}}),
         Kind::file,
         "",
         {},
         {},
         "file|"},
        {"tile-data not a dictionary",
         dict({{"tile-type", s("directory-tile")}, {"tile-data", arr({})}}),
         Kind::folder,
         "",
         {},
         {},
         "folder|"},
        {"element not a dictionary",
         s("file:///Applications/Mail.app/"),
         Kind::other,
         "",
         {},
         {},
         "other|"},
    };
    for (const ParseCase& c : cases) {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        // An index other than 0 shows that the argument is really stored and not just a default
        // value.
        const DockTile tile(c.element, 7);
        EXPECT_EQ(tile.index, 7);
        EXPECT_EQ(tile.id(), 7);
        EXPECT_EQ(tile.kind, c.kind);
        EXPECT_EQ(tile.label, c.label);
        EXPECT_EQ(tile.bundleID, c.bundleID);
        // Both sides become optional text, so a missing URL equals an empty expectation. The URL
        // keeps its spelling, such as "x/../Safari.app/" or "%20"; only the identity is resolved
        // and decoded.
        EXPECT_EQ(tile.url ? std::optional(tile.url->absoluteString()) : std::nullopt, c.url);
        EXPECT_EQ(tile.identity(), c.identity);
    }
}

// The two URLs differ by a trailing slash, because the plain path has none. Identity drops that
// slash, so both tiles give "app|/Applications/Mail.app".
TEST(DockTileTest, PlainPathAndUrlTextOfOneAppHaveOneIdentity) {
    const DockTile fromUrl(fileTile("file-tile", "file:///Applications/Mail.app/"), 0);
    const DockTile fromPath(
        withData("file-tile", {{"file-data", fileData("/Applications/Mail.app", i(0))}}), 0);
    EXPECT_EQ(fromUrl.identity(), fromPath.identity());
}

// For web links the identity holds the path alone: both give "url|/start" despite different
// schemes, hosts, labels and indexes. Code that uses identity as a key must expect such links to
// collide.
TEST(DockTileTest, WebLinksDifferingInSchemeOrHostShareAnIdentity) {
    const DockTile a(webTile("https://example.com/start", "A"), 0);
    const DockTile b(webTile("http://other.example.org/start", "B"), 1);
    EXPECT_EQ(a.identity(), b.identity());
    // A different path is enough to tell two links apart: "url|/other" against "url|/start".
    EXPECT_NE(a.identity(), DockTile(webTile("https://example.com/other"), 0).identity());
}

TEST(DockTileTest, KindTexts) {
    // Checked in both directions below. A new Kind has to be added here by hand to be covered.
    const std::pair<Kind, const char*> texts[] = {
        {Kind::app, "app"}, {Kind::folder, "folder"}, {Kind::file, "file"},
        {Kind::url, "url"}, {Kind::spacer, "spacer"}, {Kind::other, "other"},
    };
    for (const auto& [kind, text] : texts) {
        EXPECT_EQ(toString(kind), text);
        EXPECT_EQ(dockTileKindFromString(text), kind);
    }
    // Matching is case-sensitive, and unknown text gives no kind at all instead of Kind::other.
    EXPECT_EQ(dockTileKindFromString("App"), std::nullopt);
}

// Whole dictionaries are compared, so an extra or missing member in a builder's result fails the
// test as well as a wrong value.
TEST(DockTileTest, BuildersMakeTheDocksOwnDictionaries) {
    // The builder is given a path without a trailing slash, yet must write URL text with one,
    // along with reference type 15.
    const PlistValue safariData = fileData("file:///Applications/Safari.app/");
    EXPECT_EQ(DockTile::app("Safari", "/Applications/Safari.app", "com.apple.Safari"),
              withData("file-tile", {{"file-label", s("Safari")},
                                     {"bundle-identifier", s("com.apple.Safari")},
                                     {"file-data", safariData}}));
    EXPECT_EQ(DockTile::folder("My Work", "/Users/me/My Work", 1, 0, 2),
              withData("directory-tile", {{"file-label", s("My Work")},
                                          {"file-type", i(2)},
                                          {"showas", i(1)},
                                          {"displayas", i(0)},
                                          {"arrangement", i(2)},
                                          {"file-data", fileData("file:///Users/me/My%20Work/")}}));
    // The flag picks the small spacer. Both sizes carry an empty "tile-data" dictionary, not a
    // missing one.
    EXPECT_EQ(DockTile::spacer(true), withData("small-spacer-tile", {}));
    EXPECT_EQ(DockTile::spacer(false), withData("spacer-tile", {}));

    // Parses the builder's output, so that writing and reading are shown to agree on member names
    // and types.
    const DockTile app(DockTile::app("Safari", "/Applications/Safari.app", "com.apple.Safari"), 0);
    EXPECT_EQ(app.kind, Kind::app);
    EXPECT_EQ(app.identity(), "app|/Applications/Safari.app");
    // Both spacer types parse to the same Kind, so the size cannot be told from the kind alone.
    EXPECT_EQ(DockTile(DockTile::spacer(true), 0).kind, Kind::spacer);
}

}  // namespace
}  // namespace quorvel

/*
 * Builds a Dock preferences domain in memory as a binary property list, reads it into a domain
 * dictionary and a DockLayout, and writes it back as XML. DockDomainFile owns one tree of nodes:
 * its helpers return detached nodes, which belong to the tree once they are put into a parent, and
 * binary() serialises the whole. The test follows the bytes to typed settings and tiles, then
 * through XML and back, where domain and layout must both compare equal. Keys that the layout
 * doesn't use are mixed in, to show that the domain keeps them and the layout leaves them out.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstring>
#include <memory>

#include "core/dock/DockKey.h"
#include "core/dock/DockLayout.h"
#include "core/dock/PlistCoding.h"

namespace quorvel {
namespace {

// The Dock's preferences file as the preferences system writes it, built node by node with the
// property-list library itself so that the reader meets a genuine binary file.
class DockDomainFile {
public:
    // Freeing the root frees the whole tree. Appending a node or setting it in a dictionary hands
    // it to that parent, so child nodes must not be freed separately.
    DockDomainFile() : root_(plist_new_dict(), plist_free) {
        plist_t apps = plist_new_array();
        plist_array_append_item(apps, fileTile("file-tile", "file:///Applications/Safari.app/",
                                               "Safari", "com.apple.Safari", 4011));
        // This tile has no stored label, yet the test expects "Mail", so the reader has to take
        // the name from the path.
        plist_array_append_item(apps, fileTile("file-tile", "file:///Applications/Mail.app/",
                                               nullptr, "com.apple.mail", 4012));
        plist_array_append_item(apps, spacer("small-spacer-tile", 4013));
        // The space is percent-encoded in the URL, while the test expects a plain space in the
        // tile's identity.
        plist_array_append_item(
            apps, fileTile("file-tile", "file:///Applications/Photo%20Booth.app/", "Photo Booth",
                           "com.apple.PhotoBooth", 4014));
        plist_dict_set_item(root_.get(), "persistent-apps", apps);

        plist_t others = plist_new_array();
        plist_t downloads =
            fileTile("directory-tile", "file:///Users/me/Downloads/", "Downloads", nullptr, 5001);
        // The returned node still belongs to the downloads tile, so the additions below change the
        // tile in place and the node must not be freed.
        plist_t downloadsData = plist_dict_get_item(downloads, "tile-data");
        plist_dict_set_item(downloadsData, "showas", plist_new_uint(1));
        plist_dict_set_item(downloadsData, "arrangement", plist_new_uint(2));
        plist_dict_set_item(downloadsData, "displayas", plist_new_uint(0));
        plist_array_append_item(others, downloads);
        plist_array_append_item(others, webTile());
        plist_dict_set_item(root_.get(), "persistent-others", others);

        plist_dict_set_item(root_.get(), "tilesize", plist_new_uint(36));
        // A real number next to the integer tilesize, so that both kinds of number are read.
        plist_dict_set_item(root_.get(), "largesize", plist_new_real(64.5));
        plist_dict_set_item(root_.get(), "magnification", plist_new_bool(1));
        plist_dict_set_item(root_.get(), "orientation", plist_new_string("left"));
        plist_dict_set_item(root_.get(), "autohide", plist_new_bool(0));
        // From here on come seven keys that the layout has no use for. With the seven above they
        // make up the 14 entries expected in the domain.
        plist_dict_set_item(root_.get(), "mod-count", plist_new_uint(1288));
        plist_dict_set_item(root_.get(), "wvous-tl-corner", plist_new_uint(2));
        plist_dict_set_item(root_.get(), "last-messagetrace-stamp", plist_new_real(7.1234e8));
        plist_dict_set_item(root_.get(), "lastShowIndicatorTime", plist_new_date(730000000, 0));
        plist_dict_set_item(root_.get(), "region", plist_new_string("GB"));
        plist_dict_set_item(root_.get(), "trash-full", plist_new_bool(0));
        plist_t recents = plist_new_array();
        plist_array_append_item(recents, fileTile("file-tile", "file:///Applications/Notes.app/",
                                                  "Notes", "com.apple.Notes", 6001));
        plist_dict_set_item(root_.get(), "recent-apps", recents);
    }

    std::vector<std::uint8_t> binary() const {
        char* bytes = nullptr;
        std::uint32_t length = 0;
        // The library allocates this buffer, so the bytes are copied into the vector first and the
        // buffer is then given back to the library's own free function.
        plist_to_bin(root_.get(), &bytes, &length);
        std::vector<std::uint8_t> result(bytes, bytes + length);
        plist_to_bin_free(bytes);
        return result;
    }

private:
    // The length stops at the first zero byte. The control bytes used below contain none, so they
    // are stored in full, without the terminator.
    static plist_t data(const char* text) { return plist_new_data(text, std::strlen(text)); }

    // A null label or bundleID leaves its key out altogether instead of storing an empty text,
    // which lets a tile lack either one.
    static plist_t fileTile(const char* type, const char* url, const char* label,
                            const char* bundleID, std::uint64_t guid) {
        plist_t fileData = plist_new_dict();
        plist_dict_set_item(fileData, "_CFURLString", plist_new_string(url));
        plist_dict_set_item(fileData, "_CFURLStringType", plist_new_uint(15));
        plist_t tileData = plist_new_dict();
        plist_dict_set_item(tileData, "file-data", fileData);
        if (label) plist_dict_set_item(tileData, "file-label", plist_new_string(label));
        if (bundleID)
            plist_dict_set_item(tileData, "bundle-identifier", plist_new_string(bundleID));
        plist_dict_set_item(tileData, "file-type", plist_new_uint(41));
        // Larger than 2147483647, the highest signed 32-bit value, so it survives only in a wider
        // or unsigned integer.
        plist_dict_set_item(tileData, "file-mod-date", plist_new_uint(3742158210ULL));
        plist_dict_set_item(tileData, "dock-extra", plist_new_bool(0));
        plist_dict_set_item(tileData, "book", data("book\x01\x02\x03 bookmark bytes"));
        plist_t tile = plist_new_dict();
        plist_dict_set_item(tile, "GUID", plist_new_uint(guid));
        plist_dict_set_item(tile, "tile-type", plist_new_string(type));
        plist_dict_set_item(tile, "tile-data", tileData);
        return tile;
    }

    static plist_t spacer(const char* type, std::uint64_t guid) {
        plist_t tile = plist_new_dict();
        plist_dict_set_item(tile, "GUID", plist_new_uint(guid));
        plist_dict_set_item(tile, "tile-type", plist_new_string(type));
        plist_dict_set_item(tile, "tile-data", plist_new_dict());
        return tile;
    }

    // Differs from a file tile in more than its type: it has no GUID, its address lies under "url"
    // instead of "file-data", and its name under "label" instead of "file-label".
    static plist_t webTile() {
        plist_t url = plist_new_dict();
        plist_dict_set_item(url, "_CFURLString", plist_new_string("https://example.com/news"));
        plist_dict_set_item(url, "_CFURLStringType", plist_new_uint(15));
        plist_t tileData = plist_new_dict();
        plist_dict_set_item(tileData, "url", url);
        plist_dict_set_item(tileData, "label", plist_new_string("News"));
        plist_t tile = plist_new_dict();
        plist_dict_set_item(tile, "tile-type", plist_new_string("url-tile"));
        plist_dict_set_item(tile, "tile-data", tileData);
        return tile;
    }

    // plist_t is a void pointer, so the deleter is a plain function pointer and has to be passed
    // to the constructor along with the node.
    std::unique_ptr<void, void (*)(plist_t)> root_;
};

TEST(DockDomainFileTest, BinaryDockDomainReadsIntoTilesAndWritesBackAsXml) {
    // The temporary tree is gone after this statement; the bytes remain because binary() returns
    // its own copy.
    const std::vector<std::uint8_t> bytes = DockDomainFile().binary();
    ASSERT_GE(bytes.size(), 8u);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");

    const DomainDictionary domain = PlistCoding::domain(bytes);
    EXPECT_EQ(domain.size(), 14u);
    EXPECT_EQ(domain.at("mod-count"), PlistValue::integer(1288));
    EXPECT_EQ(domain.at("last-messagetrace-stamp"), PlistValue::real(7.1234e8));
    EXPECT_EQ(domain.at("lastShowIndicatorTime"), PlistValue::date({730000000}));
    // The kind is checked as well, so that a whole number isn't turned into a real on the way in.
    EXPECT_EQ(domain.at("tilesize").kind(), PlistValue::Kind::integer);

    const DockLayout layout(domain);
    EXPECT_EQ(layout.values.size(), 7u);
    // Of the eight kept keys only show-recents is absent from the file, which leaves seven values.
    // The absent key is reported for removal, and showRecents() below falls back to true.
    EXPECT_EQ(layout.changes().remove, (std::vector<std::string>{"show-recents"}));
    EXPECT_EQ(layout.tileSize(), 36);
    EXPECT_EQ(layout.largeSize(), 64.5);
    EXPECT_TRUE(layout.magnification());
    EXPECT_EQ(layout.position(), DockPosition::left);
    EXPECT_FALSE(layout.autohide());
    EXPECT_TRUE(layout.showRecents());
    EXPECT_TRUE(layout.isUsable());
    // The file holds 4 tiles in the first section and 2 in the second, so 5 is one less than the
    // tiles stored: not each tile counts as an item.
    EXPECT_EQ(layout.itemCount(), 5);

    struct Expected {
        DockTile::Kind kind;
        std::string label;
        std::optional<std::string> bundleID;
        std::string identity;
    };
    const Expected apps[] = {
        {DockTile::Kind::app, "Safari", "com.apple.Safari", "app|/Applications/Safari.app"},
        {DockTile::Kind::app, "Mail", "com.apple.mail", "app|/Applications/Mail.app"},
        {DockTile::Kind::spacer, "", {}, "spacer|"},
        {DockTile::Kind::app, "Photo Booth", "com.apple.PhotoBooth",
         "app|/Applications/Photo Booth.app"},
    };
    const Expected others[] = {
        {DockTile::Kind::folder, "Downloads", {}, "folder|/Users/me/Downloads"},
        {DockTile::Kind::url, "News", {}, "url|/news"},
    };
    // A failed size assertion returns from this lambda alone. It keeps the loop from indexing past
    // the shorter list, and the other section is still checked.
    auto check = [](const std::vector<DockTile>& tiles, std::span<const Expected> expected) {
        ASSERT_EQ(tiles.size(), expected.size());
        for (std::size_t n = 0; n < tiles.size(); ++n) {
            SCOPED_TRACE(expected[n].identity);
            EXPECT_EQ(tiles[n].index, std::int64_t(n));
            EXPECT_EQ(tiles[n].kind, expected[n].kind);
            EXPECT_EQ(tiles[n].label, expected[n].label);
            EXPECT_EQ(tiles[n].bundleID, expected[n].bundleID);
            EXPECT_EQ(tiles[n].identity(), expected[n].identity);
        }
    };
    check(layout.apps(), apps);
    check(layout.others(), others);
    // The settings are compared as text in a fixed order, and the integer 36 is written as "36.0",
    // like a real. The last "true" is the fallback for the absent show-recents.
    EXPECT_EQ(layout.signature().settings,
              (std::vector<std::string>{"36.0", "64.5", "true", "left", "false", "true"}));

    const std::vector<std::uint8_t> xml = PlistCoding::xmlData(domain);
    ASSERT_GE(xml.size(), 5u);
    EXPECT_EQ(std::string(xml.begin(), xml.begin() + 5), "<?xml");
    // Comparing whole domains also covers the dates, raw data and unused keys, which the layout
    // comparison would not notice.
    EXPECT_EQ(PlistCoding::domain(xml), domain);
    EXPECT_EQ(DockLayout(PlistCoding::domain(xml)), layout);
}

}  // namespace
}  // namespace quorvel

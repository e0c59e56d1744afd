/*
 * Holds the binary property list reader and writer to exact round trips, to agreement with
 * libplist and with the platform's writer, and to refusing malformed input. Small helpers turn
 * texts and reference lists into object bytes, and handMade() joins these with an offset table and
 * a trailer. Numbers in those lists are positions in its vector, so moving an object means
 * renumbering references. Reading splits a domain into values that PlistValue can hold and extras
 * that it cannot: BinaryPlist::readDomain() keeps both, while PlistCoding::domain() throws when it
 * meets an extra. XML input is tested alongside.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include "bench/DockDomainFixture.h"
#include "core/dock/BinaryPlist.h"
#include "core/dock/PlistCoding.h"
#include "core/dock/XmlPlist.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileJsonText.h"

namespace quorvel {
namespace {

using V = PlistValue;
using Bytes = std::vector<std::uint8_t>;

// A literal passed straight in ends at its first NUL; text that holds a NUL has to come as a
// std::string built with its length.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A file that cannot be opened gives no bytes rather than an error, so a caller has to check for
// an empty result or let the reader refuse it.
Bytes readData(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/dock/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A binary property list laid out by hand: each object's bytes in order, references and offsets
// of the given widths, so that malformed files can be made on purpose.
Bytes handMade(const std::vector<Bytes>& objects, std::uint64_t top = 0, int offsetWidth = 0) {
    Bytes out = bytesOf("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const Bytes& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    std::uint64_t tableAt = out.size();
    // No object starts beyond the table, so the table's own position bounds each offset: a table
    // at 300 needs two bytes per entry. A width given by the caller is used as it is.
    if (offsetWidth == 0) offsetWidth = tableAt < 256 ? 1 : tableAt < 65536 ? 2 : 4;
    for (std::uint64_t offset : offsets) {
        // High byte first, as everywhere in the format: offset 0x0123 in two bytes is 01 23.
        for (int i = offsetWidth - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
    }
    Bytes trailer(32, 0);
    trailer[6] = static_cast<std::uint8_t>(offsetWidth);
    // This width is merely recorded here. The references inside the objects are already laid out
    // by the caller, who must have used the same width.
    trailer[7] = objects.size() < 256 ? 1 : objects.size() < 65536 ? 2 : 4;
    // Three big-endian eight-byte numbers end the trailer: the object count at 8, the root's index
    // at 16, the table's position at 24. With i = 0 the lowest byte lands at 15, 23 and 31.
    for (int i = 0; i < 8; ++i) {
        trailer[15 - i] = static_cast<std::uint8_t>(objects.size() >> (8 * i));
        trailer[23 - i] = static_cast<std::uint8_t>(top >> (8 * i));
        trailer[31 - i] = static_cast<std::uint8_t>(tableAt >> (8 * i));
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

// References in handMade() are one byte wide below 256 objects, two below 65536.
Bytes refs(std::initializer_list<std::uint64_t> list, int width = 1) {
    // A dictionary lists all its keys before all its values, so after the marker 0xD2 refs({1, 2,
    // 3, 4}) pairs key 1 with value 3 and key 2 with value 4.
    Bytes out;
    for (std::uint64_t ref : list) {
        for (int i = width - 1; i >= 0; --i)
            out.push_back(static_cast<std::uint8_t>(ref >> (8 * i)));
    }
    return out;
}

// The first part is taken by value, so a caller that moves a growing buffer in has it extended
// instead of copied on each call.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes ownership of root and frees it with everything in it, so the caller must not touch the
// tree afterwards. The bytes are copied out before libplist's buffer is released.
Bytes libplistBinary(plist_t root) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &raw, &length);
    Bytes out(raw, raw + length);
    plist_to_bin_free(raw);
    plist_free(root);
    return out;
}

// Read back, after the in-place check of the written bytes agreed.
PlistDomain roundTrip(const PlistDomain& domain) {
    const Bytes bytes = BinaryPlist::write(domain);
    // A failed check here is recorded without stopping, so the comparison made by the caller still
    // runs and shows what came back.
    EXPECT_TRUE(BinaryPlist::holds(bytes, domain));
    return BinaryPlist::readDomain(bytes);
}

TEST(BinaryPlistTest, EdgeValuesComeBackExactly) {
    // One mebibyte of data. The factor 7 is odd, so each run of 256 bytes holds every byte value
    // once, and a shifted or cut block would show.
    PlistData large(1 << 20);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
    // The explicit length keeps the text whole; without it the string would end at the NUL and
    // hold just "le".
    const std::string nul("le\0ft", 5);
    PlistDomain domain;
    domain.values = {
        {"int64 max", V::integer(std::numeric_limits<std::int64_t>::max())},
        {"int64 min", V::integer(std::numeric_limits<std::int64_t>::min())},
        {"negative", V::integer(-1)},
        {"widths", V::array({V::integer(255), V::integer(256), V::integer(65535), V::integer(65536),
                             V::integer(4294967295), V::integer(4294967296)})},
        {"reals", V::array({V::real(-0.0), V::real(0.1), V::real(std::nan("")),
                            V::real(std::numeric_limits<double>::infinity()), V::real(1e308)})},
        {"dates", V::array({V::date({-3187296000.125}), V::date({3155760000.5}), V::date({1e12}),
                            V::date({-1.5})})},
        {"empty data", V::data({})},
        {"large data", V::data(large)},
        {"astral", V::string("\xF0\x9F\x98\x80 caf\xC3\xA9 \xE2\x82\xAC")},
        {"nul text", V::string(nul)},
        {std::string("nul\0key", 7), V::boolean(true)},
        {"not utf-8", V::string("lastShowIndicato\xFF\xFE"
                                "e")},
        {"\xE2\x82\xAC key", V::dictionary({{"", V::string("")}, {"t", V::boolean(false)}})},
        {"long", V::string(std::string(300, 'x'))},
    };
    PlistDomain back = roundTrip(domain);
    // The domain holds a NaN, which ordinary comparison of doubles finds unequal even to itself,
    // hence identical() in place of ==.
    EXPECT_TRUE(identical(back, domain));
    // The whole has been compared already; going key by key names the entry that differs when it
    // fails.
    for (const auto& [key, value] : domain.values) {
        ASSERT_TRUE(back.values.contains(key)) << key;
        EXPECT_TRUE(identical(back.values.at(key), value)) << key;
    }
}

TEST(BinaryPlistTest, ReusedObjectsAndReferencesOfEveryWidthComeBack) {
    // 70,000 distinct texts need three-byte references, plus one text and one integer used
    // everywhere, each written once.
    for (int count : {10, 300, 70000}) {
        // The counts make 15, 305 and 70,005 objects, which is one on each side of the limits 256
        // and 65536 where a reference needs another byte.
        V::Array items;
        for (int i = 0; i < count; ++i) {
            items.push_back(V::string("item " + std::to_string(i)));
            items.push_back(V::string("shared"));
            items.push_back(V::integer(7));
        }
        PlistDomain domain;
        domain.values = {{"items", V::array(std::move(items))}};
        EXPECT_TRUE(identical(roundTrip(domain), domain)) << count;
        // The trailer's object count: the distinct texts, "shared", 7, the array, its key and
        // the root.
        const Bytes bytes = BinaryPlist::write(domain);
        std::uint64_t objects = 0;
        // The count fills bytes 8 to 15 of the 32-byte trailer, which lie 24 to 17 bytes before
        // the end. For 10 items it must be 15, although the array has 30 elements.
        for (std::size_t i = bytes.size() - 24; i < bytes.size() - 16; ++i) {
            objects = objects << 8 | bytes[i];
        }
        EXPECT_EQ(objects, static_cast<std::uint64_t>(count) + 5) << count;
    }
}

// An extra may hold ordinary values through ofPlain(), and containers of extras may nest, so the
// cases mix both within an array, a set and a dictionary.
TEST(BinaryPlistTest, ValuesWithoutOurFormAreKeptThroughARewrite) {
    PlistExtra uid{PlistExtra::Kind::uid};
    uid.low = 0x1234;
    uid.width = 2;
    PlistExtra wide{PlistExtra::Kind::wideInteger};
    wide.low = 0xFFFFFFFFFFFFFFFF;
    PlistExtra set{PlistExtra::Kind::set};
    set.items = {PlistExtra::ofPlain(V::string("a")), uid};
    PlistExtra nested{PlistExtra::Kind::array};
    nested.items = {PlistExtra::ofPlain(V::dictionary({{"k", V::integer(1)}})), set,
                    PlistExtra{PlistExtra::Kind::null}};
    PlistExtra members{PlistExtra::Kind::dictionary};
    members.members = {{"wide", wide}, {"plain", PlistExtra::ofPlain(V::real(2))}};

    PlistDomain domain;
    domain.values = {{"tilesize", V::integer(48)}};
    domain.extras = {{"uid", uid}, {"wide", wide}, {"nested", nested}, {"members", members}};
    PlistDomain back = roundTrip(domain);
    EXPECT_TRUE(identical(back, domain));
    // The extras must not leak into the values: "tilesize" alone is left there.
    EXPECT_EQ(back.values.size(), 1u);
    // A reader of values only refuses them, as before.
    EXPECT_THROW(PlistCoding::domain(BinaryPlist::write(domain)), PlistError);
}

TEST(BinaryPlistTest, KeysInAnyOrderAndGivenTwiceReadAsTheLastOneGiven) {
    const Bytes b{0x51, 'b'}, a{0x51, 'a'}, c{0x51, 'c'}, d{0x51, 'd'};
    const Bytes one{0x10, 1}, two{0x10, 2}, three{0x10, 3}, uid{0x80, 0x01};
    // 0: the root; 6: a dictionary in it; 9: a value without our form.
    const Bytes bytes =
        handMade({concat({0xD7}, refs({1, 2, 1, 7, 7, 8, 8, 3, 6, 4, 9, 5, 5, 9})), b, a, one, two,
                  three, concat({0xD3}, refs({1, 2, 1, 3, 4, 5})), c, d, uid});
    // The root's seven pairs in file order are b=1, a=the inner dictionary, b=2, c=UID, c=3, d=3,
    // d=UID. The last one decides even across the two kinds, so "c" ends as a value and "d" as an
    // extra. The inner dictionary gives b=1, a=2, b=3.
    const PlistDomain domain = BinaryPlist::readDomain(bytes);
    const V::Dictionary inner = {{"a", V::integer(2)}, {"b", V::integer(3)}};
    const DomainDictionary expected = {
        {"a", V::dictionary(inner)}, {"b", V::integer(2)}, {"c", V::integer(3)}};
    EXPECT_EQ(domain.values, expected);
    ASSERT_EQ(domain.extras.size(), 1u);
    EXPECT_TRUE(domain.extras.contains("d"));

    // Many keys in reverse order read in a moment, not in time growing with their square.
    constexpr std::uint32_t count = 100000;
    Bytes root{0xDF, 0x12};  // a dictionary whose count follows as a four-byte integer
    Bytes keys, values;
    // The empty first entry holds the root's place, so that key i can be object i + 1; the root is
    // filled in once its references are known.
    std::vector<Bytes> objects{{}};
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%06u", count - i);
        objects.push_back(concat({0x56}, bytesOf(name)));
        // Four-byte references agree with the width handMade() records for these 100,002 objects.
        // All the values point at the same object, number count + 1.
        keys = concat(std::move(keys), refs({i + 1}, 4));
        values = concat(std::move(values), refs({count + 1}, 4));
    }
    objects.push_back(one);
    objects[0] = concat(concat(concat(std::move(root), refs({count}, 4)), keys), values);
    const PlistDomain many = BinaryPlist::readDomain(handMade(objects));
    ASSERT_EQ(many.values.size(), count);
    // The keys were written from "100000" down to "000001", so finding the smallest one first
    // shows that they were put in order.
    EXPECT_EQ(many.values.begin()->first, "000001");
}

// An ASCII text object of any length.
Bytes ascii(const std::string& text) {
    // Lengths below 15 fit in the marker's low half, so "directory-tile" with 14 bytes starts with
    // 0x5E. From 15 on, an integer object with a one-byte number follows, which holds up to 255:
    // "persistent-apps" starts with 5F 10 0F.
    Bytes out = text.size() < 15 ? Bytes{static_cast<std::uint8_t>(0x50 | text.size())}
                                 : Bytes{0x5F, 0x10, static_cast<std::uint8_t>(text.size())};
    return concat(out, bytesOf(text));
}

// A Dock whose tiles hold keys that are no UTF-8: the reader keeps them as they are, for the
// rewrite of the Dock's file; a layout made of it takes them as the library file writes them,
// each bad run one U+FFFD, two written alike being one key (the later one counting), so that a
// profile of that Dock saves and reads back.
TEST(BinaryPlistTest, KeysThatAreNoUtf8MakeALayoutThatSaves) {
    const Bytes one{0x10, 1}, two{0x10, 2}, three{0x10, 3};
    // 0: the root; 1: "persistent-apps"; 2: its array; 3: a tile of keys 4, 5 and 6.
    const Bytes binary =
        handMade({concat({0xD1}, refs({1, 2})), ascii("persistent-apps"), concat({0xA1}, refs({3})),
                  concat({0xD3}, refs({4, 5, 6, 7, 8, 9})), ascii("\xAF"), ascii("\xDF"),
                  ascii("label\xC3"), one, two, three});
    // The same tile as in the binary file, with the same raw bytes in its keys, so that one set of
    // expectations serves both readers.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>persistent-apps</key><array><dict><key>\xAF</key><integer>1</integer>"
        "<key>\xDF</key><integer>2</integer><key>label\xC3</key><integer>3</integer>"
        "</dict></array></dict></plist>";
    const V asRead = V::dictionary(
        {{"\xAF", V::integer(1)}, {"\xDF", V::integer(2)}, {"label\xC3", V::integer(3)}});
    // AF and DF both become U+FFFD and so fall together, leaving the later value 2. The third key
    // keeps its "label" in front and stays a key of its own.
    const V asWritten =
        V::dictionary({{"\xEF\xBF\xBD", V::integer(2)}, {"label\xEF\xBF\xBD", V::integer(3)}});
    struct Case {
        const char* name;
        PlistDomain read;
    };
    const Case cases[] = {{"binary", BinaryPlist::readDomain(binary)},
                          {"XML", XmlPlist::readDomain(bytesOf(xml))}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The reader must still hand over the three keys with their raw bytes; the replacing
        // happens when DockLayout is made from them.
        EXPECT_EQ(test.read.values.at("persistent-apps"), V::array({asRead}));
        const DockLayout layout(test.read.values);
        EXPECT_EQ(layout.values.at("persistent-apps"), V::array({asWritten}));

        const Profile saved(Uuid::random(), "Dock", "house", layout, 787000000.0, 787000000.0);
        const ProfileLibrary library({saved}, saved.id);
        std::string text = LibraryFile::encoded(library);
        // The spare capacity past the end of the text must be there before library() is given it,
        // which is why the string is grown here and not changed again.
        text.reserve(text.size() + ProfileJsonText::padding());
        const auto back = ProfileJsonText::library(text, 787000000.0);
        // Two things can be absent here, the result as a whole and the library within it, and both
        // are needed below.
        ASSERT_TRUE(back && back->library);
        EXPECT_TRUE(ProfileJsonText::readsBackAs(*back->library, library));
    }
}

TEST(BinaryPlistTest, AKeyGivenTwiceMeansTheSameBeforeAndAfterARewrite) {
    const Bytes uid{0x80, 0x03}, number{0x10, 42};
    // Objects: 0 the root, 1 "persistent-others", 2 its array, 3 a tile, 4 "GUID", 5 "tile-type",
    // 6 a UID, 7 the number 42, 8 "directory-tile".
    auto file = [&](std::initializer_list<std::uint64_t> tileValues, Bytes root) {
        // The tile's keys are 4, 4 and 5, so "GUID" is given twice and the first two of the tile
        // values compete for it; the third belongs to "tile-type".
        return handMade({std::move(root), ascii("persistent-others"), concat({0xA1}, refs({3})),
                         concat({0xD3}, concat(refs({4, 4, 5}), refs(tileValues))), ascii("GUID"),
                         ascii("tile-type"), uid, number, ascii("directory-tile")});
    };
    const Bytes withTile = concat({0xD1}, refs({1, 2}));
    const V tile =
        V::dictionary({{"GUID", V::integer(42)}, {"tile-type", V::string("directory-tile")}});
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<V> others;  // none: kept as a value without our form
    };
    // A UID that wins inside the tile takes the whole of "persistent-others" to the extras, since
    // the array around it can no longer be held as a plain value. In the cases at the root the
    // tile itself holds 42 twice, so the outcome rests on the root's pairs alone.
    const std::vector<Case> cases = {
        {"in a tile, a UID then a number", file({6, 7, 8}, withTile), V::array({tile})},
        {"in a tile, a number then a UID", file({7, 6, 8}, withTile), std::nullopt},
        {"at the root, a UID then an array", file({7, 7, 8}, concat({0xD2}, refs({1, 1, 6, 2}))),
         V::array({tile})},
        {"at the root, an array then a UID", file({7, 7, 8}, concat({0xD2}, refs({1, 1, 2, 6}))),
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const PlistDomain before = BinaryPlist::readDomain(test.bytes);
        // The rewritten file is read again because the first reading has already settled which of
        // the two entries counts; that choice has to survive the writer.
        const PlistDomain after = BinaryPlist::readDomain(BinaryPlist::write(before));
        EXPECT_TRUE(identical(before, after));
        for (const PlistDomain* read : {&before, &after}) {
            if (test.others) {
                ASSERT_TRUE(read->values.contains("persistent-others"));
                EXPECT_EQ(read->values.at("persistent-others"), *test.others);
                EXPECT_TRUE(read->extras.empty());
            } else {
                EXPECT_FALSE(read->values.contains("persistent-others"));
                EXPECT_TRUE(read->extras.contains("persistent-others"));
            }
        }
    }
}

// The check that proves written bytes before they replace a file must see any one difference.
TEST(BinaryPlistTest, TheCheckOfWrittenBytesSeesEveryDifference) {
    PlistExtra uid{PlistExtra::Kind::uid};
    uid.low = 7;
    uid.width = 1;
    PlistDomain meant;
    meant.values = {
        {"text", V::string("abc")},
        {"odd", V::string("le\xFF")},
        {"data", V::data({1, 2, 3})},
        {"count", V::integer(5)},
        {"zero", V::real(0.0)},
        {"tiles", V::array({V::dictionary({{"k", V::string("x")}, {"on", V::boolean(true)}})})},
    };
    meant.extras = {{"uid", uid}};
    const Bytes bytes = BinaryPlist::write(meant);
    // Without this the refusals below would prove nothing, since a check that refused everything
    // would pass them all.
    ASSERT_TRUE(BinaryPlist::holds(bytes, meant));

    // Several changes are picked to look equal under a looser comparison: FF and FE are both bad
    // UTF-8, 5 and 5.0 are the same number, 0.0 and -0.0 compare equal, and a UID of 7 resembles
    // the integer 7.
    const std::vector<std::pair<const char*, std::function<void(PlistDomain&)>>> changes = {
        {"text", [](PlistDomain& d) { d.values["text"] = V::string("abd"); }},
        {"longer text", [](PlistDomain& d) { d.values["text"] = V::string("abcd"); }},
        {"odd byte", [](PlistDomain& d) { d.values["odd"] = V::string("le\xFE"); }},
        {"data byte",
         [](PlistDomain& d) {
             d.values["data"] = V::data({1, 2, 4});
         }},
        {"integer", [](PlistDomain& d) { d.values["count"] = V::integer(6); }},
        {"kind", [](PlistDomain& d) { d.values["count"] = V::real(5); }},
        {"integer for a real", [](PlistDomain& d) { d.values["zero"] = V::integer(0); }},
        {"negative zero", [](PlistDomain& d) { d.values["zero"] = V::real(-0.0); }},
        {"nested key",
         [](PlistDomain& d) {
             // The key changes from "on" to "off" while the number of members and their values
             // stay the same, so counting alone would not find it.
             d.values["tiles"] =
                 V::array({V::dictionary({{"k", V::string("x")}, {"off", V::boolean(true)}})});
         }},
        {"longer array",
         [](PlistDomain& d) { d.values["tiles"].ifArray()->push_back(V::integer(1)); }},
        {"extra", [](PlistDomain& d) { d.extras["uid"].low = 8; }},
        {"missing key", [](PlistDomain& d) { d.values.erase("count"); }},
        {"extra as value",
         [](PlistDomain& d) {
             // The key and the number 7 remain, but move from the extras to the values.
             d.extras.erase("uid");
             d.values["uid"] = V::integer(7);
         }},
    };
    for (const auto& [name, change] : changes) {
        // Each change starts from a fresh copy, so exactly one difference is tested at a time.
        PlistDomain other = meant;
        change(other);
        EXPECT_FALSE(BinaryPlist::holds(bytes, other)) << name;
    }
}

TEST(BinaryPlistTest, ReadsTheDockFilesLibplistWritesAsLibplistReadsThem) {
    for (const char* name : {"dock-60.bplist", "dock-60.xml", "dock-small.bplist"}) {
        Bytes file = readData(name);
        ASSERT_FALSE(file.empty()) << name;
        plist_t node = nullptr;
        plist_from_memory(reinterpret_cast<const char*>(file.data()),
                          static_cast<std::uint32_t>(file.size()), &node);
        // The value is taken out before the tree is freed and is used after that, so the order of
        // these two lines matters.
        std::optional<V> expected = V::fromPropertyList(node);
        plist_free(node);
        ASSERT_TRUE(expected) << name;
        // The same call reads the binary files and the XML one, so the caller need not know the
        // form.
        DomainDictionary ours = PlistCoding::domain(file);
        EXPECT_EQ(V::dictionary(ours), *expected) << name;
        // And our own form of them reads back the same, with no help from libplist.
        EXPECT_TRUE(identicalMembers(PlistCoding::domain(BinaryPlist::write(ours)), ours)) << name;
    }
}

TEST(BinaryPlistTest, ReadsWhatThePlatformsWriterMakes) {
    // The 60-tile Dock as the platform's writer lays it out, with UIDs, a counter past 2^63 and
    // dates far from the reference date with fractions.
    PlistDomain read = BinaryPlist::readDomain(readData("dock-60-platform.bplist"));
    // The fixture's domain is the base; the entries set below are those the platform's file has
    // beyond it or with another value.
    DomainDictionary expected = bench::dockDomain(60);
    expected["lastShowIndicatorTime"] = V::date({3161048767.25});
    expected["early"] = V::date({-978307199.5});
    expected["label"] = V::string("Caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(V::dictionary(read.values), V::dictionary(expected));
    // Exactly the counter and the "keyed" container have no plain form, and the latter is kept
    // whole, with its UID 300 as the second item.
    ASSERT_EQ(read.extras.size(), 2u);
    EXPECT_EQ(read.extras.at("counter").kind, PlistExtra::Kind::wideInteger);
    EXPECT_EQ(read.extras.at("counter").low, 0xFFFFFFFFFFFFFFFFull);
    ASSERT_EQ(read.extras.at("keyed").items.size(), 2u);
    EXPECT_EQ(read.extras.at("keyed").items[1].low, 300u);
    EXPECT_TRUE(identical(roundTrip(read), read));
}

TEST(BinaryPlistTest, ReadsLibplistsOwnEdgeCases) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "uid", plist_new_uid(70000));
    // The cast turns -7 into 18446744073709551609, which has the same 64 bits; reading must give
    // the signed number back.
    plist_dict_set_item(root, "negative", plist_new_uint(static_cast<std::uint64_t>(-7)));
    plist_dict_set_item(root, "text",
                        plist_new_string("\xC3\xBC"
                                         "ber"));
    // The dictionary owns the items set in it, so the one free inside libplistBinary() releases
    // them all.
    PlistDomain read = BinaryPlist::readDomain(libplistBinary(root));
    EXPECT_EQ(read.values.at("negative"), V::integer(-7));
    EXPECT_EQ(read.values.at("text"), V::string("\xC3\xBC"
                                                "ber"));
    ASSERT_TRUE(read.extras.contains("uid"));
    EXPECT_EQ(read.extras.at("uid").kind, PlistExtra::Kind::uid);
    EXPECT_EQ(read.extras.at("uid").low, 70000u);
}

// The marker 0x63 counts three UTF-16 units, not six bytes. Code that passed the key on as a C
// string would shorten it to "a".
TEST(BinaryPlistTest, AUtf16KeyHoldingNulIsJustAKey) {
    // {"a\0b": true}, the key in UTF-16.
    Bytes file = handMade({concat({0xD1}, refs({1, 2})), {0x63, 0, 'a', 0, 0, 0, 'b'}, {0x09}});
    DomainDictionary domain = PlistCoding::domain(file);
    ASSERT_EQ(domain.size(), 1u);
    EXPECT_EQ(domain.begin()->first, std::string("a\0b", 3));
}

// Builds a dictionary whose "k" holds depth arrays, each with one element, around an empty one.
// Array i is object i + 2 and refers to i + 3, so nestedArrays(3) has six objects and four arrays.
Bytes nestedArrays(std::size_t depth) {
    std::vector<Bytes> objects;
    objects.push_back(concat({0xD1}, refs({1, 2}, 4)));
    objects.push_back({0x51, 'k'});
    for (std::size_t i = 0; i < depth; ++i) {
        objects.push_back(concat({0xA1}, refs({i + 3}, 4)));
    }
    objects.push_back({0xA0});
    Bytes file = handMade(objects, 0, 4);
    // Byte 7 of the trailer, 25 before the end. handMade() derives it from the object count and
    // would put 1 for a small file, while the references here are four bytes wide at any depth.
    file[file.size() - 25] = 4;  // reference width
    return file;
}

TEST(BinaryPlistTest, HostileFilesAreNotAPropertyList) {
    const Bytes three = nestedArrays(3);
    Bytes otherVersion = handMade({{0xD0}});
    otherVersion[6] = '1';
    otherVersion[7] = '5';
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", bytesOf("bplist00")},
        {"another version", otherVersion},
        {"truncated", Bytes(three.begin(), three.end() - 1)},
        {"root beyond the objects", handMade({{0xD0}}, 5)},
        {"reference beyond the objects", handMade({concat({0xA1}, refs({9}))})},
        {"array holding itself",
         handMade({concat({0xD1}, refs({1, 2})), {0x51, 'k'}, concat({0xA1}, refs({2}))})},
        {"count beyond the file",
         handMade({{0x4F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}})},
        {"count of a wrong kind", handMade({{0x4F, 0x23, 0, 0, 0, 0, 0, 0, 0, 1}})},
        {"lone surrogate", handMade({concat({0xD1}, refs({1, 2})), {0x61, 0xD8, 0x00}, {0x09}})},
        {"unknown marker", handMade({concat({0xD1}, refs({1, 2})), {0x51, 'k'}, {0x71, 'x'}})},
        {"fill", handMade({concat({0xD1}, refs({1, 2})), {0x51, 'k'}, {0x0F}})},
        {"short real", handMade({concat({0xD1}, refs({1, 2})), {0x51, 'k'}, {0x21, 0, 0}})},
        {"100,000 nested arrays", nestedArrays(100000)},
        {"513 nested arrays", nestedArrays(513)},
    };
    for (auto& [what, bytes] : cases) {
        // The kind and code of the error matter as well as the throw, so it is caught by hand;
        // reaching the line after the call is a failure.
        try {
            PlistCoding::domain(bytes);
            ADD_FAILURE() << what << ": read";
        } catch (const PlistError& error) {
            EXPECT_EQ(error.kind(), PlistError::Kind::parse) << what;
            EXPECT_EQ(error.code(), PlistError::parseErrorCode) << what;
        }
    }
    // The same helper makes a file that is accepted at this depth, which shows that the refusals
    // above come from the depth and not from the way the file is built.
    EXPECT_NO_THROW(PlistCoding::domain(nestedArrays(511)));
    // Bytes shaped right but of the wrong kind: a root array, a key that is no text.
    for (const Bytes& bytes : {handMade({concat({0xA1}, refs({1})), {0x09}}),
                               handMade({concat({0xD1}, refs({1, 1})), {0x10, 0x05}})}) {
        try {
            PlistCoding::domain(bytes);
            ADD_FAILURE() << "read";
        } catch (const PlistError& error) {
            EXPECT_EQ(error.kind(), PlistError::Kind::readCorrupt);
        }
    }
}

TEST(BinaryPlistTest, SharedObjectsCannotExpandBeyondReason) {
    // Each array holds the next one twice: 2^60 values from a few hundred bytes.
    std::vector<Bytes> objects{concat({0xD1}, refs({1, 2})), {0x51, 'k'}};
    // Object i + 2 refers twice to i + 3, always forward, so there is no loop, and 60 levels are
    // well within the accepted depth. Limits on those two alone would let this file through.
    for (std::uint64_t i = 0; i < 60; ++i) objects.push_back(concat({0xA2}, refs({i + 3, i + 3})));
    objects.push_back({0x09});
    EXPECT_THROW(PlistCoding::domain(handMade(objects)), PlistError);
}

TEST(BinaryPlistTest, DeepXmlIsRefusedBeforeLibplistSeesIt) {
    auto deep = [](std::size_t depth) {
        std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
        for (std::size_t i = 0; i < depth; ++i) text += "<array>";
        for (std::size_t i = 0; i < depth; ++i) text += "</array>";
        return bytesOf(text + "</dict></plist>");
    };
    // Enough depth to exhaust the stack of a parser that recurses for each element; the next two
    // lines test close to the limit from either side.
    EXPECT_THROW(PlistCoding::domain(deep(200000)), PlistError);
    EXPECT_THROW(PlistCoding::domain(deep(514)), PlistError);
    EXPECT_NO_THROW(PlistCoding::domain(deep(511)));
    // Two spellings of NUL, the first number past the last Unicode code point 10FFFF, and one too
    // large for 64 bits, which must not wrap round to a valid character.
    for (const char* key : {"a&#0;b", "a&#x0000;b", "a&#x110000;b", "a&#99999999999999999999;"}) {
        std::string text = std::string("<plist><dict><key>") + key + "</key><true/></dict></plist>";
        EXPECT_THROW(PlistCoding::domain(bytesOf(text)), PlistError) << key;
    }
    EXPECT_THROW(PlistCoding::domain(bytesOf(std::string("<plist><dict><key>a\0b</key><true/>"
                                                         "</dict></plist>",
                                                         44))),
                 PlistError);
    // The opposite case: an <array> inside a comment opens nothing, and a valid character
    // reference is decoded, &#x41; being "A".
    EXPECT_EQ(PlistCoding::domain(bytesOf("<plist><dict><!-- <array> --><key>a&#x41;</key><true/>"
                                          "</dict></plist>")),
              (DomainDictionary{{"aA", V::boolean(true)}}));
}

TEST(BinaryPlistTest, XmlValuesWithoutOurFormAreKept) {
    std::string text = R"(<plist><dict><key>big</key><array><integer>18446744073709551615</integer>
        </array><key>n</key><integer>4</integer></dict></plist>)";
    // The integer is 2^64 - 1, too large for a signed 64-bit value. It takes its whole array to
    // the extras, while "n" beside it stays a plain value.
    PlistDomain read = XmlPlist::readDomain(bytesOf(text));
    EXPECT_EQ(read.values, (DomainDictionary{{"n", V::integer(4)}}));
    ASSERT_EQ(read.extras.size(), 1u);
    ASSERT_EQ(read.extras.at("big").items.size(), 1u);
    EXPECT_EQ(read.extras.at("big").items[0].kind, PlistExtra::Kind::wideInteger);
    EXPECT_TRUE(identical(roundTrip(read), read));
}

}  // namespace
}  // namespace quorvel

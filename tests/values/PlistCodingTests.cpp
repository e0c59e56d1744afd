/*
 * Sends dictionaries out as XML or binary through PlistCoding and reads them back, and checks that
 * input which is no domain, or no property list, ends in a PlistError of the expected kind. Small
 * helpers build input as XML text or byte by byte, and failureOf turns a thrown error into values
 * that can be compared. Round trips mostly wrap both sides in V::dictionary, so PlistValue
 * equality decides. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "bench/DockDomainFixture.h"
#include "core/dock/PlistCoding.h"
#include "core/dock/PlistDomain.h"

namespace quorvel {
namespace {

using V = PlistValue;

std::vector<std::uint8_t> bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The raw string begins right at the XML declaration, because XML allows nothing before it, not
// even a line break.
std::vector<std::uint8_t> xmlPlist(std::string_view body) {
    return bytes(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)") +
                 std::string(body) + "</plist>");
}

// A binary property list {"d": <date>} written byte by byte, for dates our own writer refuses.
std::vector<std::uint8_t> binaryWithDate(double seconds) {
    std::vector<std::uint8_t> out = bytes("bplist00");
    // Object 0 is a dictionary whose key is object 1 and whose value is object 2. They start at 8,
    // 8 + 3 = 11 and 11 + 2 = 13, which gives the offsets below.
    const std::uint8_t objects[] = {0xD1, 0x01, 0x02, 0x51, 'd', 0x33};
    out.insert(out.end(), std::begin(objects), std::end(objects));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    // A date is stored as a big-endian double, so the highest byte goes first whatever the byte
    // order of the machine.
    for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    const std::uint8_t offsets[] = {8, 11, 13};
    out.insert(out.end(), std::begin(offsets), std::end(offsets));
    // The bytes left zero count too: they make object 0 the root. The offset table sits at 22,
    // after 8 header, 6 object and 8 date bytes.
    std::uint8_t trailer[32] = {};
    trailer[6] = 1;    // offset size
    trailer[7] = 1;    // object reference size
    trailer[15] = 3;   // objects
    trailer[31] = 22;  // offset table position
    out.insert(out.end(), std::begin(trailer), std::end(trailer));
    return out;
}

// If reading succeeds, the test is marked failed and the result is write, a kind no caller
// expects, so the caller's comparison fails as well.
PlistError::Kind failureOf(const std::vector<std::uint8_t>& data, int* code = nullptr) {
    try {
        PlistCoding::domain(data);
    } catch (const PlistError& error) {
        if (code) *code = error.code();
        return error.kind();
    }
    ADD_FAILURE() << "read";
    return PlistError::Kind::write;
}

TEST(PlistCodingTest, EmptyDomainWritesAValidXmlListThatReadsBackEmpty) {
    auto xml = PlistCoding::xmlData({});
    std::string text(xml.begin(), xml.end());
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_NE(text.find("<dict/>"), std::string::npos);
    EXPECT_TRUE(PlistCoding::domain(xml).empty());
}

TEST(PlistCodingTest, DockDomainRoundTripsThroughBinaryAndXml) {
    const DomainDictionary domain = bench::dockDomain(60);
    auto binary = PlistCoding::binaryData(domain);
    ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(binary.data()), 8), "bplist00");
    EXPECT_EQ(V::dictionary(PlistCoding::domain(binary)), V::dictionary(domain));
    auto xml = PlistCoding::xmlData(domain);
    EXPECT_EQ(V::dictionary(PlistCoding::domain(xml)), V::dictionary(domain));
}

TEST(PlistCodingTest, ReadsHandWrittenXmlWithEveryCase) {
    auto xml = xmlPlist(R"(<dict>
  <key>tilesize</key><real>48</real>
  <key>count</key><integer>-5</integer>
  <key>autohide</key><true/>
  <key>name</key><string>Caf&#233; &amp; more</string>
  <key>when</key><date>2001-01-01T00:01:00Z</date>
  <key>book</key><data>AP8H</data>
  <key>apps</key><array><dict/><string>x</string></array>
</dict>)");
    // Dates count from 2001-01-01 UTC, so one minute later is 60. The Base64 digits of AP8H are 0,
    // 15, 60 and 7, which join to the bytes 0, 255 and 7.
    DomainDictionary expected{
        {"tilesize", V::real(48)},
        {"count", V::integer(-5)},
        {"autohide", V::boolean(true)},
        {"name", V::string("Caf\xC3\xA9 & more")},
        {"when", V::date({60})},
        {"book", V::data({0, 255, 7})},
        {"apps", V::array({V::dictionary({}), V::string("x")})},
    };
    EXPECT_EQ(V::dictionary(PlistCoding::domain(xml)), V::dictionary(expected));
}

TEST(PlistCodingTest, ReadsDatesOutsideThe32BitRangeAndBeforeTheReferenceDateExactly) {
    // The fractions are exact in binary, so no tolerance is needed. The large values lie about two
    // thousand years to either side of 2001.
    for (double seconds : {-1.5, -0.25, 0.5, 63113904000.0, -63114076800.0}) {
        auto domain = PlistCoding::domain(binaryWithDate(seconds));
        EXPECT_EQ(domain.at("d"), V::date({seconds})) << seconds;
    }
}

TEST(PlistCodingTest, ShapesWithoutADomainFormAreReadCorrupt) {
    // The first two parse, but their root is no dictionary. The integer in the third is 2^64 - 1,
    // above the signed 64-bit maximum of 2^63 - 1.
    const char* bodies[] = {
        "<array><string>x</string></array>",
        "<string>just text</string>",
        "<dict><key>u</key><integer>18446744073709551615</integer></dict>",
    };
    for (const char* body : bodies) {
        int code = 0;
        EXPECT_EQ(failureOf(xmlPlist(body), &code), PlistError::Kind::readCorrupt) << body;
        EXPECT_EQ(code, PlistError::readCorruptCode) << body;
    }
    // Binary lists: an array root, and a UID deep inside the tiles (no XML form of ours has one).
    plist_t arrayRoot = V::array({V::integer(1)}).propertyList();
    plist_t uidInside = V::dictionary({{"apps", V::array({V::dictionary({})})}}).propertyList();
    // The inner dictionary takes ownership of the UID node, so plist_free on the root releases it
    // too.
    plist_dict_set_item(plist_array_get_item(plist_dict_get_item(uidInside, "apps"), 0), "u",
                        plist_new_uid(3));
    for (plist_t root : {arrayRoot, uidInside}) {
        char* raw = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(root, &raw, &length);
        std::vector<std::uint8_t> binary(raw, raw + length);
        plist_to_bin_free(raw);
        plist_free(root);
        int code = 0;
        EXPECT_EQ(failureOf(binary, &code), PlistError::Kind::readCorrupt);
        EXPECT_EQ(code, PlistError::readCorruptCode);
    }
}

TEST(PlistCodingTest, BytesThatAreNoPropertyListGiveTheParsersError) {
    // The third case has the binary signature but, at 18 bytes, no room for the 32-byte trailer.
    // The last is valid JSON and still counts as a parse error here.
    const std::vector<std::uint8_t> cases[] = {
        {},
        bytes("not a property list"),
        bytes("bplist00 truncated"),
        bytes("<plist><dict><key>a</key>"),
        bytes("{\"o\": {}}"),
    };
    for (const auto& data : cases) {
        int code = 0;
        EXPECT_EQ(failureOf(data, &code), PlistError::Kind::parse);
        EXPECT_EQ(code, PlistError::parseErrorCode);
    }
}

TEST(PlistCodingTest, ValuesWithoutAnExactXmlFormFailTheWriteAndBinaryHoldsThemExactly) {
    // Two dates lie far outside 32-bit seconds, one of them nested to show that the check goes
    // into containers. The texts hold a NUL, so their lengths are given explicitly; a plain
    // literal would end at it.
    const DomainDictionary cases[] = {
        {{"when", V::date({63113904000.0})}},
        {{"apps", V::array({V::dictionary({{"d", V::date({-1e12})}})})}},
        {{"name", V::string(std::string("a\0b", 3))}},
        {{std::string("k\0ey", 4), V::integer(1)}},
    };
    for (const auto& domain : cases) {
        try {
            PlistCoding::xmlData(domain);
            ADD_FAILURE() << "written";
        } catch (const PlistError& error) {
            EXPECT_EQ(error.kind(), PlistError::Kind::write);
        }
        EXPECT_TRUE(identicalMembers(PlistCoding::domain(PlistCoding::binaryData(domain)), domain));
    }
}

}  // namespace
}  // namespace quorvel

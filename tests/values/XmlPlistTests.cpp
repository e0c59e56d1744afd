// XML property lists with more arrays and dictionaries than values of ours may nest, which the
// check before libplist reads for structure: a Dock file edited by hand still reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/dock/PlistCoding.h"

namespace quorvel {
namespace {

using V = PlistValue;

std::string readText(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/dock/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

DomainDictionary read(const std::string& text) {
    return PlistCoding::domain(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Puts `addition` before the first `anchor` in `text`.
void insertBefore(std::string& text, const std::string& anchor, const std::string& addition) {
    const std::size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at, addition);
}

TEST(XmlPlistTest, AHandEditedDockFileWithCommentsAndDeepButLegalNestingReads) {
    const std::string original = readText("mac-travel.xml");
    ASSERT_FALSE(original.empty());
    constexpr int depth = 500;
    std::string deep = "\t<key>deep</key>\n\t";
    V expected = V::array({});
    for (int i = 0; i < depth; ++i) deep += "<array>";
    for (int i = 0; i < depth; ++i) deep += "</array>";
    for (int i = 1; i < depth; ++i) expected = V::array({expected});

    std::string edited = original;
    insertBefore(
        edited, "\t<key>tilesize</key>",
        "\t<!-- Reisen: das Dock vom MacBook, \"Reise\" & Co. Don't touch. -->\n" + deep + "\n");
    insertBefore(edited, "\t\t<dict>\n\t\t\t<key>GUID</key>\n\t\t\t<integer>3424210818",
                 "\t\t<!-- <dict><key>tile-type</key><string>spacer-tile</string></dict> -->\n");
    insertBefore(edited, "</plist>", "<!-- Ende -->\n");
    // More arrays and dictionaries than any value may nest, so their structure is what decides.
    std::size_t tags = 0;
    for (std::size_t at = edited.find('<'); at != std::string::npos;
         at = edited.find('<', at + 1)) {
        tags += edited.compare(at, 6, "<array") == 0 || edited.compare(at, 5, "<dict") == 0;
    }
    ASSERT_GT(tags, static_cast<std::size_t>(V::maximumDepth) + 4);

    DomainDictionary domain = read(original);
    domain["deep"] = expected;
    EXPECT_EQ(read(edited), domain);
}

}  // namespace
}  // namespace quorvel

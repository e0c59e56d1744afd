#include <gtest/gtest.h>

#include "core/dock/UnicodeText.h"

namespace quorvel {
namespace {

TEST(UnicodeTextTest, CanonicalEquivalence) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Cafe\xCC\x81", true},  // precomposed vs combining accent
        {"\xE2\x84\xAB", "\xC3\x85", true},     // Angstrom sign vs A with ring
        {"Work", "Work", true},
        {"Work", "work", false},
        {"\xEF\xAC\x81", "fi", false},  // a ligature is only compatible
        {"", "", true},
        {"a", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnicodeText::canonicallyEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(UnicodeTextTest, LowercasingIsFullUnicode) {
    EXPECT_EQ(UnicodeText::lowercased("Work SPACE"), "work space");
    EXPECT_EQ(UnicodeText::lowercased("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");  // ÉTÉ
    EXPECT_EQ(UnicodeText::lowercased("\xCE\xA3\xCE\x99\xCE\xA3"),                 // ΣΙΣ
              "\xCF\x83\xCE\xB9\xCF\x82");                                         // final ς
    EXPECT_EQ(UnicodeText::lowercased("\xC4\xB0"), "i\xCC\x87");  // İ, root locale
}

TEST(UnicodeTextTest, CountsAndCutsUserPerceivedCharacters) {
    const std::string accented = "e\xCC\x81";
    std::string text;
    for (int i = 0; i < 61; ++i) text += accented;
    EXPECT_EQ(UnicodeText::characterCount(text), 61u);
    std::string cut = UnicodeText::prefixCharacters(text, 60);
    EXPECT_EQ(UnicodeText::characterCount(cut), 60u);
    EXPECT_EQ(cut.size(), 60 * accented.size());  // never splits the accent from its letter

    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // regional indicators F R
    EXPECT_EQ(UnicodeText::characterCount(flag + "ab"), 3u);
    EXPECT_EQ(UnicodeText::prefixCharacters(flag + "ab", 1), flag);
    EXPECT_EQ(UnicodeText::characterCount(""), 0u);
    EXPECT_EQ(UnicodeText::prefixCharacters("abc", 10), "abc");
    EXPECT_EQ(UnicodeText::prefixCharacters("abc", 0), "");

    // A carriage return and a line feed are one character; other ASCII bytes one each.
    EXPECT_EQ(UnicodeText::characterCount("a\r\nb"), 3u);
    EXPECT_EQ(UnicodeText::characterCount("a\rb\n"), 4u);
    EXPECT_EQ(UnicodeText::prefixCharacters("a\r\nbc", 2), "a\r\n");
    EXPECT_EQ(UnicodeText::prefixCharacters(accented + accented, 2), accented + accented);
    EXPECT_EQ(UnicodeText::prefixCharacters(accented + accented, 3), accented + accented);
}

}  // namespace
}  // namespace quorvel

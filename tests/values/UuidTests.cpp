/*
 * Checks that random identifiers have the version 4 form and survive a round trip through text,
 * and that parsing takes either letter case but refuses other spellings of the same digits.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/dock/Uuid.h"

namespace quorvel {
namespace {

TEST(Uuid, RandomIsVersion4WrittenUpperCaseAndReadsBack) {
    std::set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        Uuid uuid = Uuid::random();
        std::string text = uuid.text();
        ASSERT_EQ(text.size(), 36u);
        // Counting from zero, character 14 opens the third group and holds the version digit.
        // Character 19 opens the fourth, where the variant fixes the top two bits at 10, leaving
        // 8, 9, A or B.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
        EXPECT_EQ(Uuid::parse(text), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, ParsesEitherCaseAndRefusesOtherShapes) {
    const std::string upper = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {upper, true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"e621E1f8-C36c-495A-93fc-0C247a3E6e5F", true},
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}", false},
        {"E621E1F8C36C495A93FC0C247A3E6E5F", false},
        {" E621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", false},
        {"E621E1F-8C36C-495A-93FC-0C247A3E6E5F", false},
        {"G621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto parsed = Uuid::parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        // A refused text gives an empty optional, so there is a text to compare for accepted cases
        // alone; mixed case comes back in upper case.
        if (parsed) {
            EXPECT_EQ(parsed->text(), upper);
        }
    }
}

}  // namespace
}  // namespace quorvel

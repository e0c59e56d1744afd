/*
 * Pins down how a Profile normalises its fields on the two ways in, construction and decoding from
 * JSON. Both clean the name, but they differ on an unknown symbol: the constructor replaces it
 * with the default, while decoding keeps it. Absent or null fields get defaults, and values of a
 * wrong type throw DecodingError. Times are passed in as plain numbers, so no result depends on
 * the clock.
 */
#include <gtest/gtest.h>

#include "core/dock/CodingError.h"
#include "core/profiles/Profile.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(Profile, CleanMakesOneTrimmedLineOfAtMost60Characters) {
    const std::string eAcute = "e\u0301";  // two scalars, one user-perceived character
    // Three emoji held together by two zero-width joiners: five scalars that count as one
    // character. A cut by scalars would keep 12 families out of 61, not 60.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    struct Case {
        const char* what;
        std::string input;
        std::string expected;
    };
    // Each break turns into its own space, the ends are trimmed, and the cut to 60 comes last. So
    // 59 letters plus " bcd" make 63 characters with nothing to trim, and the cut then leaves the
    // space as the 60th.
    const Case cases[] = {
        {"spaces and a line break", "  Work\nDock  ", "Work Dock"},
        {"only breaks and blanks", "\n \t\r\n \u00A0", ""},
        {"CR LF gives two spaces", "a\r\nb", "a  b"},
        {"other line breaks", "a\u2028b\u0085c\u2029d\vE\fF", "a b c d E F"},
        {"inner tab kept", "a\tb", "a\tb"},
        {"Unicode blanks trimmed", "\u3000\u00A0Home\u2003", "Home"},
        {"cut after the trim may end in a space", repeat("a", 59) + " bcd", repeat("a", 59) + " "},
        {"cut counts characters, not scalars", repeat(eAcute, 61), repeat(eAcute, 60)},
        {"an emoji sequence is one character", repeat(family, 61), repeat(family, 60)},
        {"exactly 60 kept", repeat("x", 60), repeat("x", 60)},
    };
    for (const auto& c : cases) EXPECT_EQ(Profile::clean(c.input), c.expected) << c.what;
}

TEST(Profile, SymbolsAreTheTwelveInPickerOrder) {
    const std::vector<std::string> expected = {
        "briefcase",  "graduationcap", "play.tv", "gamecontroller", "paintbrush", "house",
        "music.note", "hammer",        "book",    "airplane",       "star",       "dock.rectangle"};
    EXPECT_EQ(Profile::symbols(), expected);
    EXPECT_EQ(Profile::defaultSymbol, "dock.rectangle");
}

TEST(Profile, ConstructionCleansNameReplacesUnknownSymbolAndDefaultsSaved) {
    Profile plain(Uuid::random(), " Work\n", "rocket", {}, 10.5);
    EXPECT_EQ(plain.name, "Work");
    EXPECT_EQ(plain.symbol, "dock.rectangle");
    // Without a sixth argument, saved takes the value of created.
    EXPECT_EQ(plain.saved, 10.5);

    Profile dated(Uuid::random(), "Home", "house", {}, 10.5, 20.25);
    EXPECT_EQ(dated.symbol, "house");
    EXPECT_EQ(dated.saved, 20.25);
}

TEST(Profile, NamesCompareByCanonicalEquivalence) {
    Profile composed(Uuid::random(), "\u00C9tude", "house", {}, 1);
    Profile decomposed = composed;
    // Assigning the field skips the constructor's cleaning, and the copy shares the id and
    // everything else, so the name alone decides both comparisons.
    decomposed.name = "E\u0301tude";
    EXPECT_EQ(composed, decomposed);
    decomposed.name = "Etude";
    EXPECT_NE(composed, decomposed);
}

TEST(Profile, DecodingFillsDefaultsAndKeepsUnknownSymbol) {
    const ReferenceDate now = 800000000.25;
    const std::string id = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

    Profile onlyId = Profile::fromJson({{"id", id}}, now);
    EXPECT_EQ(onlyId.id.text(), id);
    EXPECT_EQ(onlyId.name, "");
    EXPECT_EQ(onlyId.symbol, "dock.rectangle");
    EXPECT_EQ(onlyId.layout, DockLayout());
    EXPECT_EQ(onlyId.created, now);
    EXPECT_EQ(onlyId.saved, now);

    auto nulls = nlohmann::json::parse(
        R"({"id":null,"name":null,"symbol":null,"layout":null,"created":null,"saved":null})");
    Profile fromNulls = Profile::fromJson(nulls, now);
    // A null counts as an absent key, even for the id, and doesn't throw.
    EXPECT_EQ(fromNulls.symbol, "dock.rectangle");
    EXPECT_EQ(fromNulls.created, now);

    auto rich = nlohmann::json::parse(
        R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","name":"  Work\nDock ","symbol":"rocket",
            "created":5,"extra":[1,2]})");
    Profile read = Profile::fromJson(rich, now);
    // The id was given in lower case, and its text comes back in upper case.
    EXPECT_EQ(read.id.text(), id);
    EXPECT_EQ(read.name, "Work Dock");
    EXPECT_EQ(read.symbol, "rocket");
    EXPECT_EQ(read.created, 5.0);
    // A missing saved falls back to the decoded created, 5, and reaches now only when created is
    // missing too.
    EXPECT_EQ(read.saved, 5.0);

    // An object without an id gets a fresh one on each decode, so two reads of the same text are
    // different profiles.
    EXPECT_NE(Profile::fromJson(nlohmann::json::object(), now).id,
              Profile::fromJson(nlohmann::json::object(), now).id);
}

TEST(Profile, DecodingFailsOnWrongTypes) {
    // Every key may be left out, so each object below fails for its one bad value alone. A UUID in
    // braces is refused, and an empty object is no layout although null is accepted.
    const char* cases[] = {
        R"([])",
        R"("profile")",
        R"({"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"})",
        R"({"id":"not a uuid"})",
        R"({"id":5})",
        R"({"name":5})",
        R"({"symbol":false})",
        R"({"layout":{}})",
        R"({"layout":[]})",
        R"({"created":true})",
        R"({"created":"787000000"})",
        R"({"saved":[]})",
    };
    for (const char* text : cases) {
        // Parsing happens inside the macro, but malformed JSON would throw the JSON library's own
        // error and fail the test, so a case can't pass through a typo.
        EXPECT_THROW(Profile::fromJson(nlohmann::json::parse(text), 0), DecodingError) << text;
    }
}

}  // namespace
}  // namespace quorvel

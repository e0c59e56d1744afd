// The fast reading of the library's and the export file's text, held against the general
// parser: every text must come out accepted or refused alike, with equal values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/dock/CodingError.h"
#include "core/dock/JsonOutput.h"
#include "core/dock/JsonWriter.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileJsonText.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

// Both readers get this same moment, so nothing they derive from it can make one text give two
// different results.
constexpr ReferenceDate now = 800000000;

// What a library text gives: not JSON, a newer version, a library, or a damaged file.
struct Outcome {
    // Stays false when the text does not parse, and then the two fields below stay empty as well.
    bool json = false;
    // Empty when the header does not decode. That alone does not rule out a library, which is
    // tried on its own.
    std::optional<std::int64_t> version;
    // Empty for a version above currentVersion as well as for profiles that do not decode; json
    // and version tell the cases apart.
    std::optional<ProfileLibrary> library;
};

// The yardstick: parse the whole tree, decode the header, then decode the library. A failure at
// any stage is turned into an empty field instead of an exception, so that two readings can be
// compared field by field.
Outcome general(const std::string& text) {
    Outcome outcome;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return outcome;
    }
    outcome.json = true;
    // A header that does not decode leaves the version empty but does not end the reading: the
    // library is still tried below.
    outcome.version = [&]() -> std::optional<std::int64_t> {
        try {
            return LibraryFile::Header::fromJson(json).version;
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }();
    // A newer version ends the reading before the profiles are looked at. That way a text whose
    // list has an unknown shape still reports its version, with no library, instead of passing for
    // a damaged file.
    if (outcome.version && *outcome.version > ProfileLibrary::currentVersion) return outcome;
    outcome.library = [&]() -> std::optional<ProfileLibrary> {
        try {
            return ProfileLibrary::fromJson(json, now);
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    }();
    return outcome;
}

// No content at all means the text is not JSON. Text that is JSON but holds no usable library must
// therefore arrive as content with an empty library, or it compares unequal to what general()
// gives.
Outcome outcomeOf(const std::optional<ProfileJsonText::LibraryContent>& content) {
    Outcome outcome;
    if (!content) return outcome;
    outcome.json = true;
    outcome.version = content->version;
    outcome.library = content->library;
    return outcome;
}

// Returns the text in a buffer with spare room behind its end. The room is reserved before the
// text is assigned, and the string must then be moved or passed by reference: a copy need not keep
// the extra capacity.
std::string padded(const std::string& text) {
    std::string padded;
    padded.reserve(text.size() + ProfileJsonText::padding());
    padded.assign(text);
    return padded;
}

// The padded string is a temporary that lives to the end of this statement, so it is still there
// while outcomeOf() copies the values out.
Outcome fast(const std::string& text) {
    return outcomeOf(ProfileJsonText::library(padded(text), now));
}

// The assertion on has_value() leaves this function when it fails, which keeps the dereference
// below from touching an empty optional. It does not end the calling test; the caller's trace
// tells which text was at fault.
void expectAlike(const Outcome& actual, const Outcome& expected) {
    EXPECT_EQ(actual.json, expected.json);
    EXPECT_EQ(actual.version, expected.version);
    ASSERT_EQ(actual.library.has_value(), expected.library.has_value());
    if (expected.library) {
        EXPECT_EQ(*actual.library, *expected.library);
    }
}

// Gives balanced brackets: nested(2) is "[[]]".
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Puts a value, given as raw JSON, under the key "k" in the layout of a single profile. The text
// is not checked here, so a value with broken syntax breaks the whole document.
std::string withLayoutValue(const std::string& value) {
    return R"({"profiles":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","layout":{"values":{"k":)" +
           value + "}}}]}";
}

// The rows state no expected result, since general() supplies it. A new text can be added without
// working out what it should give.
TEST(ProfileJsonText, EveryTextIsReadAsTheGeneralParserReadsIt) {
    const std::string id = R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F")";
    const std::string texts[] = {
        R"({})",
        R"({"version":1,"profiles":[],"activeID":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})",
        // The last of duplicate keys wins, even after a first one of the wrong type.
        R"({"version":"x","version":1})",
        "{\"profiles\":[{" + id + R"(,"name":"first","name":"second"}]})",
        withLayoutValue(R"({"s":"x","s":null,"i":3})"),
        withLayoutValue(R"({"o":{"b":{"i":1},"a":{"s":"x"},"b":{"s":"y"}}})"),
        withLayoutValue(R"({"o":{"b":{"q":1},"b":{"i":2}}})"),
        // Numbers at and past the limits the fast parser keeps.
        withLayoutValue(R"({"r":99999999999999999999})"),
        withLayoutValue(R"({"i":99999999999999999999})"),
        withLayoutValue(R"({"i":18446744073709551615})"),
        withLayoutValue(R"({"i":-9223372036854775808})"),
        withLayoutValue(R"({"i":-9223372036854775809})"),
        withLayoutValue(R"({"i":2.0})"),
        withLayoutValue(R"({"i":1.5})"),
        withLayoutValue(R"({"r":48})"),
        withLayoutValue(R"({"r":1e-400})"),
        withLayoutValue(R"({"r":1e400})"),
        withLayoutValue(R"({"t":-1e400})"),
        withLayoutValue(R"({"t":-0})"),
        R"({"version":99999999999999999999})",
        R"({"version":2,"profiles":"not even a list"})",
        R"({"version":18446744073709551615})",
        "{\"profiles\":[{" + id + R"(,"created":1e400}]})",
        // Damaged or hostile texts.
        "\xEF\xBB\xBF{\"version\":1}",
        R"({"profiles":[],"extra":)" + nested(10000) + "}",
        R"({"profiles":[{"name":"\ud800"}]})",
        R"({"profiles":[{"name":"\udc00\ud800"}]})",
        "{\"profiles\":[{\"name\":\"\xC3\x28\"}]}",
        R"({"profiles":[{"name":"ok"})",
        R"({"version":1,})",
        "",
        "null",
        "[]",
    };
    for (const std::string& text : texts) {
        // Cut short because the deeply nested row alone has 20000 brackets.
        SCOPED_TRACE(text.substr(0, 120));
        expectAlike(fast(text), general(text));
    }
}

// Replaces the first occurrence only. A missing pattern is recorded as a failure, so a case cannot
// quietly run on unchanged text. It has to be an EXPECT, as a fatal assertion cannot be used in a
// function that returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The search goes on behind the inserted text. When "\n" becomes "\r\n", starting again at the
// same place would find the new "\n" and never end.
std::string everyReplaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(ProfileJsonText, AWrittenLibraryIsReadInPartsAsTheGeneralParserReadsIt) {
    ProfileLibrary library;
    for (int i = 0; i < 40; ++i) {
        library.add(test::makeProfile("p" + std::to_string(i),
                                      test::appsLayout({"Safari", "Mail " + std::to_string(i)})));
    }
    // An active profile is set so that the comparison covers this field too.
    library.activeID = library.profiles[7].id;
    const std::string written = LibraryFile::encoded(library);
    // Still valid JSON, but a number is no name: the text parses and the library does not decode.
    // The patterns here rely on the writer's spacing around the colon, and replaced() reports it
    // if that changes.
    const std::string bad3 = replaced(written, R"("name" : "p3",)", R"("name" : 3,)");
    const std::string newer = replaced(written, R"("version" : 1)", R"("version" : 2)");
    // Drops the opening quote of p12, which makes the whole text invalid JSON. As p12 comes after
    // p3, combining this with bad3 checks that an early decoding failure does not hide a later
    // syntax error.
    const auto invalidLater = [](const std::string& text) {
        return replaced(text, R"("name" : "p12",)", R"("name" : p12,)");
    };
    struct Case {
        const char* what;
        std::string text;
        bool inParts;  // whether the text is one that can be read in parts
    };
    const Case cases[] = {
        {"as written", written, true},
        {"line breaks of two characters", everyReplaced(written, "\n", "\r\n"), true},
        {"indented one tab more", everyReplaced(written, "\n", "\n\t"), true},
        {"a profile that does not decode", bad3, true},
        {"a newer version", newer, true},
        {"a profile that does not parse", invalidLater(written), false},
        {"one that does not decode and a later one that does not parse", invalidLater(bad3), false},
        {"a newer version with a profile that does not parse", invalidLater(newer), false},
        {"a second list after the first",
         replaced(written, R"("version" : 1)", R"("profiles" : [], "version" : 1)"), false},
        {"an escaped key naming the list before it",
         replaced(written, "{\n", "{\n  \"prof\\u0069les\" : 5,\n"), false},
        {"a number past a double",
         replaced(written, R"("name" : "p5",)", R"("name" : "p5", "saved" : 1e400,)"), false},
        {"an integer past 64 bits",
         replaced(written, R"("name" : "p5",)",
                  R"("name" : "p5", "saved" : 99999999999999999999,)"),
         false},
        {"a list that starts with no profile",
         replaced(written, "\"profiles\" : [\n", "\"profiles\" : [\n    7,\n"), false},
        {"truncated", written.substr(0, written.size() / 2), false},
        {"something after the end", written + "x", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const Outcome expected = general(each.text);
        // Must hold for each row, including those that cannot be read in parts.
        expectAlike(fast(each.text), expected);
        // An empty result here only says that the text cannot be read in parts, not that it is
        // refused. The row with a second list, for one, is valid JSON and fast() still has to read
        // it.
        const auto inParts = ProfileJsonText::libraryInParts(padded(each.text), now);
        EXPECT_EQ(inParts.has_value(), each.inParts);
        if (inParts) expectAlike(outcomeOf(inParts), expected);
    }
    // Agreement between readers does not show that either is right, so the written text must also
    // give back the library it came from.
    ASSERT_TRUE(general(written).library);
    EXPECT_EQ(*general(written).library, library);
}

// Enough profiles that a long list is decoded in several parts at once.
std::string manyProfiles(const std::vector<std::size_t>& badNames) {
    std::string text = R"({"format":"profiles","version":1,"profiles":[)";
    for (std::size_t i = 0; i < 100; ++i) {
        if (i > 0) text += ",";
        // A bad profile gets the number 5 for its name. The text still parses, so the failure
        // comes from decoding, at "profiles[3].name" for badNames {3}.
        const bool bad = std::find(badNames.begin(), badNames.end(), i) != badNames.end();
        text += R"({"name":)" + (bad ? std::string("5") : "\"p" + std::to_string(i) + "\"") +
                R"(,"layout":{"values":{"k":{"i":)" + std::to_string(i) + "}}}}";
    }
    return text + "]}";
}

TEST(ProfileJsonText, ALongListKeepsItsOrderAndFailsAtItsFirstBadProfile) {
    // Lets a DecodingError pass through to the caller, which the failure cases below depend on.
    const auto read = [](const std::string& text) {
        std::string padded;
        padded.reserve(text.size() + ProfileJsonText::padding());
        padded.assign(text);
        return ProfileJsonText::envelope(padded, now);
    };
    const auto envelope = read(manyProfiles({}));
    ASSERT_TRUE(envelope && envelope->profiles);
    ASSERT_EQ(envelope->profiles->size(), 100u);
    // The number in each name is its place in the list, so parts joined in the wrong order show up
    // here.
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_EQ((*envelope->profiles)[i].name, "p" + std::to_string(i));
    }

    // Each failure is the one decoding in order meets first, whichever part finishes first.
    const std::vector<std::vector<std::size_t>> failures = {{3}, {97}, {90, 10}, {51, 49}};
    for (const auto& bad : failures) {
        const std::string text = manyProfiles(bad);
        // The smallest bad index counts, whatever order the row lists them in: {51, 49} expects
        // "profiles[49].name".
        const std::string first =
            "profiles[" + std::to_string(*std::min_element(bad.begin(), bad.end())) + "].name";
        try {
            read(text);
            ADD_FAILURE() << "decoded with bad " << first;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.codingPath(), first);
        }
        try {
            // The general reader must name the same path, so the error does not depend on which
            // reader met it.
            ProfileFile::Envelope::fromJson(nlohmann::json::parse(text), now);
            ADD_FAILURE() << "decoded with bad " << first;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.codingPath(), first);
        }
    }
}

// Each round opens an object and a list, so the value is some 40000 levels deep. It is
// well-formed, hence json must be true; the refusal has to show as a missing library.
TEST(ProfileJsonText, DeepNestingInAValueIsRefusedWithoutACrash) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({"a":[)";
    deep += R"({"i":1})";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    const Outcome read = fast(withLayoutValue(deep));
    EXPECT_TRUE(read.json);
    EXPECT_FALSE(read.library.has_value());
}

TEST(ProfileJsonText, WrittenTextIsTheTreeWritersTextByteForByte) {
    ProfileLibrary library = test::richLibrary();
    // The reset below is not undone, so the pass with the active profile has to come first.
    for (bool active : {true, false}) {
        if (!active) library.activeID.reset();
        EXPECT_EQ(LibraryFile::encoded(library),
                  JsonWriter::write(library.toJson(), {.pretty = true, .escapeSlashes = true}));
    }
    EXPECT_EQ(
        LibraryFile::encoded(ProfileLibrary()),
        JsonWriter::write(ProfileLibrary().toJson(), {.pretty = true, .escapeSlashes = true}));
    // The envelope is built by hand and so states what the export must hold. Unlike the library
    // file, the export leaves slashes unescaped.
    ProfileFile::Envelope envelope{std::string(ProfileFile::format), 1, library.profiles};
    EXPECT_EQ(ProfileFile::data(library.profiles),
              JsonWriter::write(envelope.toJson(), {.pretty = true, .escapeSlashes = false}));
}

}  // namespace
}  // namespace quorvel

// Cutting a library file's text into its profiles without parsing it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/profiles/LibraryFile.h"
#include "core/profiles/LibraryTextSplit.h"
#include "tests/profiles/ProfileTestSupport.h"

namespace quorvel {
namespace {

ProfileLibrary longLibrary(std::size_t count) {
    ProfileLibrary library;
    for (std::size_t i = 0; i < count; ++i) {
        library.add(test::makeProfile("p" + std::to_string(i),
                                      test::appsLayout({"Safari", "Mail " + std::to_string(i)})));
    }
    library.activeID = library.profiles[count / 2].id;
    return library;
}

// Names of every length up to the longest allowed, with braces, quotes and letters of several
// bytes, so that the profiles' closing lines fall at every offset of the text.
ProfileLibrary variedNames() {
    const std::string pieces[] = {"}", "{", "\"", "é", "Work", " ", "日本", "\\", "x"};
    ProfileLibrary library;
    std::string name;
    for (std::size_t i = 0; i < 61; ++i) {
        library.add(test::makeProfile(name, test::appsLayout({"Safari"})));
        name += pieces[i % std::size(pieces)];
        if (name.size() > 60) name = pieces[i % 3];
    }
    return library;
}

TEST(LibraryTextSplit, AWrittenLibraryIsCutIntoItsProfilesAndAnEmptiedFrame) {
    // The long library's text is several times the part that is searched at once, so closings
    // also lie across the parts' bounds.
    for (const ProfileLibrary& library :
         {longLibrary(40), longLibrary(1), test::richLibrary(), variedNames(), longLibrary(3000)}) {
        const std::string text = LibraryFile::encoded(library);
        const std::optional<LibraryTextSplit> split = LibraryTextSplit::of(text);
        ASSERT_TRUE(split);
        nlohmann::json whole = nlohmann::json::parse(text);
        ASSERT_EQ(split->profiles().size(), whole["profiles"].size());
        for (std::size_t i = 0; i < split->profiles().size(); ++i) {
            EXPECT_EQ(nlohmann::json::parse(split->profiles()[i]), whole["profiles"][i]) << i;
        }
        whole["profiles"] = nlohmann::json::array();
        const std::string frame = split->frame(text, 64);
        EXPECT_GE(frame.capacity() - frame.size(), 64u);
        EXPECT_EQ(nlohmann::json::parse(frame), whole);
    }
}

TEST(LibraryTextSplit, TextsNotLaidOutAsWrittenAreNotCut) {
    const std::string texts[] = {
        "",
        "[]",
        R"({"profiles":[{"a":1},{"b":2}]})",       // no line breaks
        "{\n  \"profiles\" : [ {\n    }\n  ]\n}",  // first profile on the list's line
        "{\n  \"profiles\" : [\n  ]\n}",           // empty list
        "{\n  \"profiles\" : [\n    5\n  ]\n}",    // not an object
        "{\n  \"x\" : {},\n  \"profiles\" : [\n    {\n    }\n  ]\n}",  // object before the list
        "{\n  \"x\" : [1],\n  \"profiles\" : [\n    {\n    }\n  ]\n}",
        "{\n  \"x\" : \"a\\\"\n  ]\n}",  // string never ends
        "{\n  \"profiles\" : \"none\"\n}",
        "{\n  \"x\" : 1\n}",                              // no list at all
        "{\n  \"profiles\" : [\n    {\n    } x\n  ]\n}",  // something after a profile
        "{\n  \"profiles\" : [\n    {\n    },\n    7\n  ]\n}",
        "{\n  \"profiles\" : [\n    {\n      }\n  ]\n}",  // no closing at the opening's indent
        "{\n  \"profiles\" : [\n  x {\n    }\n  ]\n}",    // not only blanks before the "{"
        "{\n  \"profiles\" : [\n    {\n    }",            // truncated
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(LibraryTextSplit::of(text)) << text;
    }
}

TEST(LibraryTextSplit, ScalarsAndEscapedQuotesBeforeTheListAreSkipped) {
    const std::string text =
        "{\n  \"a\\\"profiles\" : \"x\\\\\",\n  \"n\" : -1.5e3,\n  \"t\" : true,\n"
        "  \"profiles\" : [\n\t{\"k\" : \"}\"\n\t},\n\t{\n\t}\n  ],\n  \"version\" : 1\n}";
    const std::optional<LibraryTextSplit> split = LibraryTextSplit::of(text);
    ASSERT_TRUE(split);
    ASSERT_EQ(split->profiles().size(), 2u);
    EXPECT_EQ(split->profiles()[0], "{\"k\" : \"}\"\n\t}");
    EXPECT_EQ(split->profiles()[1], "{\n\t}");
}

}  // namespace
}  // namespace quorvel

// Compact text laid out afterwards must be byte for byte what the pretty writer writes, whatever
// the strings hold: the library file is put together this way from its kept pieces.
#include <gtest/gtest.h>

#include <functional>

#include "core/dock/JsonIndent.h"
#include "core/dock/JsonOutput.h"

namespace quorvel {
namespace {

using Write = std::function<void(JsonOutput&)>;

// Members are written in the order given, without sorting, and each Write must put out exactly one
// value to follow its key.
void object(JsonOutput& out, std::initializer_list<std::pair<const char*, Write>> members) {
    out.openObject();
    for (const auto& [name, write] : members) {
        out.key(name);
        write(out);
    }
    out.closeObject();
}

// The text is captured by copy, so the returned function can run after the argument is gone.
Write text(std::string value) {
    return [value](JsonOutput& out) { out.string(value); };
}

TEST(JsonIndent, LaysOutCompactTextAsThePrettyWriterDoes) {
    const std::vector<std::pair<const char*, Write>> cases = {
        {"scalars", [](JsonOutput& out) { out.integer(std::int64_t{-12}); }},
        {"a string", text("plain")},
        {"structure inside strings",
         [](JsonOutput& out) {
             // Brackets, commas and colons within strings must not be taken for structure. The
             // value ending in a backslash is written with two before its closing quote, which
             // must still be seen as the end of the string.
             object(out, {{"{[,:]}", text("a,b:{c}[d]")},
                          {"quote \" and \\", text("\\\"},{\\\\")},
                          {"ends in a backslash", text("C:\\")},
                          {"slashes", text("file:///Applications/A.app/")}});
         }},
        {"empty containers",
         [](JsonOutput& out) {
             // An opening bracket met at once by its closing one has no member to put on a line of
             // its own.
             object(out, {{"array",
                           [](JsonOutput& inner) {
                               inner.openArray();
                               inner.closeArray();
                           }},
                          {"object", [](JsonOutput& inner) {
                               inner.openObject();
                               inner.closeObject();
                           }}});
         }},
        {"nesting",
         [](JsonOutput& out) {
             out.openArray();
             for (int i = 0; i < 3; ++i) {
                 out.item();
                 object(out, {{"n", [i](JsonOutput& inner) { inner.real(i + 0.5); }},
                              {"ok", [](JsonOutput& inner) { inner.boolean(true); }},
                              {"none", [](JsonOutput& inner) { inner.null(); }}});
             }
             out.closeArray();
         }},
    };
    // A piece may be placed inside a larger text, so the layout is also tried as if two levels
    // were open already.
    for (const std::size_t depth : {std::size_t{0}, std::size_t{2}}) {
        for (const auto& [name, write] : cases) {
            JsonOutput compact({.pretty = false, .escapeSlashes = true});
            write(compact);
            JsonOutput pretty({.pretty = true, .escapeSlashes = true}, depth);
            write(pretty);
            // Text already there must stay untouched, as appendPretty() adds to the string it is
            // given.
            std::string laidOut = "prefix";
            JsonIndent::appendPretty(laidOut, compact.take(), depth);
            EXPECT_EQ(laidOut, "prefix" + pretty.take()) << name << " at depth " << depth;
        }
    }
}

}  // namespace
}  // namespace quorvel

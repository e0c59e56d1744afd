/*
 * Fixes the exact text JsonWriter makes from a JSON value: layout, key order, numbers, escapes and
 * the refusal of numbers JSON cannot express. Two small helpers choose the pretty or the compact
 * form, and most tests use the compact one, where the expected text is easiest to read. Where it
 * matters, the written text is also parsed again, so that it is shown to be valid JSON and not
 * just the expected bytes.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/dock/CodingError.h"
#include "core/dock/JsonWriter.h"

namespace quorvel {
namespace {

using nlohmann::json;

std::string pretty(const json& value, bool escapeSlashes = true) {
    return JsonWriter::write(value, {.pretty = true, .escapeSlashes = escapeSlashes});
}
std::string compact(const json& value, bool escapeSlashes = true) {
    return JsonWriter::write(value, {.pretty = false, .escapeSlashes = escapeSlashes});
}

TEST(JsonWriterTest, PrettyFormIsThePlatformEncodersLayout) {
    json value = {{"version", 1},
                  {"name", "Work"},
                  {"tiles", json::array({1, json::object({{"b", true}, {"a", nullptr}})})},
                  {"empty", json::object()},
                  {"none", json::array()}};
    // The keys were given in another order and come out sorted, in the nested object too. Empty
    // containers stay on one line, and the text ends without a line break.
    EXPECT_EQ(pretty(value),
              "{\n"
              "  \"empty\" : {},\n"
              "  \"name\" : \"Work\",\n"
              "  \"none\" : [],\n"
              "  \"tiles\" : [\n"
              "    1,\n"
              "    {\n"
              "      \"a\" : null,\n"
              "      \"b\" : true\n"
              "    }\n"
              "  ],\n"
              "  \"version\" : 1\n"
              "}");
    EXPECT_EQ(
        compact(value),
        R"({"empty":{},"name":"Work","none":[],"tiles":[1,{"a":null,"b":true}],"version":1})");
}

TEST(JsonWriterTest, KeysAreSortedByBytes) {
    // The bytes compare as unsigned: B is 42, _ is 5F, a is 61 and the accented letter starts with
    // C3. Signed bytes would put that letter first.
    json value = {{"\xC3\xA9", 1}, {"a", 2}, {"B", 3}, {"_", 4}};
    EXPECT_EQ(compact(value), "{\"B\":3,\"_\":4,\"a\":2,\"\xC3\xA9\":1}");
}

TEST(JsonWriterTest, NumbersAreWrittenShortestAndExact) {
    struct Case {
        json value;
        const char* text;
    };
    // Whole reals are written without a point, so 48.0 and the integer 48 look alike. The two
    // integer limits need signed and unsigned handling, as neither type holds both.
    const Case cases[] = {
        {48.0, "48"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {700000000.5, "700000000.5"},
        {787000000.0, "787000000"},
        {787000000.1234567, "787000000.1234567"},
        {1e15, "1000000000000000"},
        {0.000001, "0.000001"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {true, "true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compact(c.value), c.text);
        if (c.value.is_number_float()) {
            // Reading back proves that no digit was lost. It cannot tell -0.0 from 0.0, which
            // compare equal, so the sign rests on the text check above.
            EXPECT_EQ(json::parse(c.text).get<double>(), c.value.get<double>()) << c.text;
        }
    }
}

TEST(JsonWriterTest, NonFiniteNumbersFailInsteadOfBecomingNull) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double d : values) {
        EXPECT_THROW(compact(d), EncodingError);
        // Also tried inside containers, where the failure comes after part of the text has been
        // produced.
        EXPECT_THROW(pretty(json::object({{"deep", json::array({1, d})}})), EncodingError);
    }
}

TEST(JsonWriterTest, StringsAreEscapedAsJsonRequires) {
    struct Case {
        std::string text;
        bool escapeSlashes;
        std::string written;
    };
    const Case cases[] = {
        {"a/b", true, R"("a\/b")"},
        {"a/b", false, R"("a/b")"},
        {"say \"hi\"\\", true, R"("say \"hi\"\\")"},
        {"tab\tnl\ncr\r", true, R"("tab\tnl\ncr\r")"},
        {std::string("\x01\x1f\0", 3), true, R"("\u0001\u001f\u0000")"},
        {"Caf\xC3\xA9 \xF0\x9F\x87\xAB", true, "\"Caf\xC3\xA9 \xF0\x9F\x87\xAB\""},
        {"bad \xC3 byte", true, "\"bad \xEF\xBF\xBD byte\""},
        {"\xED\xA0\x80", true, "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        // The start of a character cut short is one U+FFFD, as a reader of the text counts it.
        {"Fo\xCER2\xEE\x85lder", true, "\"Fo\xEF\xBF\xBDR2\xEF\xBF\xBDlder\""},
        {"\xF0\x9F\x87x\xE0\x80", true,
         "\"\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\""},  // E0 80 is overlong: two
    };
    for (const auto& c : cases) {
        std::string written = compact(c.text, c.escapeSlashes);
        EXPECT_EQ(written, c.written);
        // The parser refuses bad UTF-8 as well as bad syntax, so this confirms that the replaced
        // bytes leave a text others can read.
        EXPECT_NO_THROW(json::parse(written)) << written;
    }
    // Keys go through the same escaping as values.
    EXPECT_EQ(compact(json::object({{"a/b", 1}}), true), R"({"a\/b":1})");
}

}  // namespace
}  // namespace quorvel

/*
 * Checks the JSON form of PlistValue, in which an object with a one-letter member names the case
 * and holds its value. Text goes through the JSON parser into fromJson, and values go through
 * toJson and JsonWriter back to text, so the round trips cover both directions. The tables fix
 * which member wins, which error kind a bad value gives and the exact text written. Errors also
 * carry the path to the offending value.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/dock/CodingError.h"
#include "core/dock/JsonWriter.h"
#include "core/dock/PlistValue.h"

namespace quorvel {
namespace {

using V = PlistValue;

PlistValue decode(const char* text) {
    return PlistValue::fromJson(nlohmann::json::parse(text));
}

std::string compact(const PlistValue& value) {
    return JsonWriter::write(value.toJson(), {.pretty = false, .escapeSlashes = false});
}

TEST(PlistValueJsonTest, TheFirstPresentMemberInCaseOrderDecides) {
    struct Case {
        const char* json;
        PlistValue expected;
    };
    // The order is that of the cases, not of the alphabet: "s" beats "i", and "i" beats "b". A
    // null member counts as absent and unknown members are ignored once a known one is found. An
    // integer may be written as 2.0, since its value is whole. The date -31622400 is 366 days
    // before 2001, the start of the leap year 2000.
    const Case cases[] = {
        {R"({"s": "x", "i": 1})", V::string("x")},
        {R"({"i": 1, "b": true})", V::integer(1)},
        {R"({"s": null, "i": 5})", V::integer(5)},
        {R"({"o": {}, "a": []})", V::array({})},
        {R"({"b": false, "x": 1})", V::boolean(false)},
        {R"({"r": 48})", V::real(48)},
        {R"({"r": -0.5})", V::real(-0.5)},
        {R"({"i": -9223372036854775808})", V::integer(std::numeric_limits<std::int64_t>::min())},
        {R"({"i": 9223372036854775807})", V::integer(std::numeric_limits<std::int64_t>::max())},
        {R"({"i": 2.0})", V::integer(2)},
        {R"({"t": 700000000.5})", V::date({700000000.5})},
        {R"({"t": -31622400})", V::date({-31622400})},
        {R"({"d": ""})", V::data({})},
        {R"({"d": "AP8H"})", V::data({0, 255, 7})},
        {R"({"d": "AQ=="})", V::data({1})},
        {R"({"d": "AQI="})", V::data({1, 2})},
        {R"({"o": {"tilesize": {"r": 48}, "autohide": {"b": false}}})",
         V::dictionary({{"tilesize", V::real(48)}, {"autohide", V::boolean(false)}})},
        {R"({"a": [{"s": "a"}, {"a": [{"i": 1}]}]})",
         V::array({V::string("a"), V::array({V::integer(1)})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        PlistValue value = decode(c.json);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(value.kind(), c.expected.kind());
    }
}

TEST(PlistValueJsonTest, WrongTypesAndNonValuesAreErrors) {
    using K = DecodingError::Kind;
    struct Case {
        const char* json;
        K kind;
    };
    // A value of the wrong JSON type is a mismatch; one of the right type that cannot be held is
    // corrupt data, as 1.5 is for an integer. The parser keeps integers beyond 64 bits as doubles,
    // and -9223372036854775809 then rounds to exactly -2^63, so a plain lower bound on the double
    // would let it in. Base64 needs whole groups of four, and "A===" carries only six bits, too
    // few for a byte.
    const Case cases[] = {
        {R"({})", K::dataCorrupted},
        {R"({"x": 1})", K::dataCorrupted},
        {R"({"s": null})", K::dataCorrupted},
        {R"({"S": "upper-case key"})", K::dataCorrupted},
        {R"([{"s": "x"}])", K::typeMismatch},
        {R"("s")", K::typeMismatch},
        {R"({"i": "5"})", K::typeMismatch},
        {R"({"i": 1.5})", K::dataCorrupted},
        {R"({"i": 9223372036854775808})", K::dataCorrupted},
        {R"({"i": 18446744073709551616})", K::dataCorrupted},
        {R"({"i": -9223372036854775809})", K::dataCorrupted},
        {R"({"i": true})", K::typeMismatch},
        {R"({"r": true})", K::typeMismatch},
        {R"({"r": "48"})", K::typeMismatch},
        {R"({"b": 1})", K::typeMismatch},
        {R"({"b": "true"})", K::typeMismatch},
        {R"({"t": "2024-01-01"})", K::typeMismatch},
        {R"({"d": 5})", K::typeMismatch},
        {R"({"d": "AQ="})", K::dataCorrupted},
        {R"({"d": "A Q=="})", K::dataCorrupted},
        {R"({"d": "AQ==AQ=="})", K::dataCorrupted},
        {R"({"d": "A==="})", K::dataCorrupted},
        {R"({"d": "@@@@"})", K::dataCorrupted},
        {R"({"a": {}})", K::typeMismatch},
        {R"({"o": []})", K::typeMismatch},
        {R"({"s": 5, "i": 1})", K::typeMismatch},  // a wrong type does not fall through
        {R"({"a": [{"i": 1}, {"q": 2}]})", K::dataCorrupted},
        {R"({"o": {"k": {"b": 0}}})", K::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            decode(c.json);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
        }
    }
}

TEST(PlistValueJsonTest, NotAValueCarriesItsDescriptionAndPath) {
    try {
        // The second argument names the root of the path. Member letters, dictionary keys and
        // array indexes are then added on the way down.
        PlistValue::fromJson(nlohmann::json::parse(R"({"o": {"apps": {"a": [{}]}}})"), "values");
        FAIL() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(std::string(error.what()), "Not a property-list value");
        EXPECT_EQ(error.codingPath(), "values.o.apps.a[0]");
    }
}

TEST(PlistValueJsonTest, NestingBeyondAnyRealValueIsRefusedNotFollowed) {
    // One step adds an object and an array around the integer. Depth 100 has to work and 20000 has
    // to end in an ordinary error instead of using up the stack; the exact limit between them is
    // not fixed here.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"a":[)";
        text += R"({"i":1})";
        for (int i = 0; i < depth; ++i) text += "]}";
        return nlohmann::json::parse(text);
    };
    EXPECT_NO_THROW(PlistValue::fromJson(nested(100)));
    try {
        PlistValue::fromJson(nested(20000));
        FAIL() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}

TEST(PlistValueJsonTest, EncodesOneMemberPerCase) {
    struct Case {
        PlistValue value;
        const char* json;
    };
    // The real 48.0 is written without a fraction, so only the letter "r" keeps it from reading
    // back as an integer. Dictionary members come out in key order, autohide before tilesize,
    // however they were listed.
    const Case cases[] = {
        {V::string("a/b"), R"({"s":"a/b"})"},
        {V::integer(-3), R"({"i":-3})"},
        {V::real(48.0), R"({"r":48})"},
        {V::real(0.1), R"({"r":0.1})"},
        {V::boolean(true), R"({"b":true})"},
        {V::date({700000000.5}), R"({"t":700000000.5})"},
        {V::data({0, 255, 7, 1}), R"({"d":"AP8HAQ=="})"},
        {V::array({}), R"({"a":[]})"},
        {V::dictionary({{"tilesize", V::real(48)}, {"autohide", V::boolean(false)}}),
         R"({"o":{"autohide":{"b":false},"tilesize":{"r":48}}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compact(c.value), c.json);
        PlistValue back = decode(c.json);
        EXPECT_EQ(back, c.value) << c.json;
        EXPECT_EQ(back.kind(), c.value.kind()) << c.json;
    }
}

TEST(PlistValueJsonTest, DataUsesEveryBase64DigitAndNothingFollowsThePadding) {
    // The whole alphabet in order: each digit stands for its own six bits, both ways.
    const PlistData alphabet = {0x00, 0x10, 0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8B, 0x30,
                                0xD3, 0x8F, 0x41, 0x14, 0x93, 0x51, 0x55, 0x97, 0x61, 0x96,
                                0x9B, 0x71, 0xD7, 0x9F, 0x82, 0x18, 0xA3, 0x92, 0x59, 0xA7,
                                0xA2, 0x9A, 0xAB, 0xB2, 0xDB, 0xAF, 0xC3, 0x1C, 0xB3, 0xD3,
                                0x5D, 0xB7, 0xE3, 0x9E, 0xBB, 0xF3, 0xDF, 0xBF};
    // The 48 bytes make 64 digits. The first three, 0x00 0x10 0x83, split into the six-bit groups
    // 0, 1, 2 and 3, which are A, B, C and D.
    const char* alphabetJson =
        R"({"d":"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"})";
    EXPECT_EQ(decode(alphabetJson), V::data(alphabet));
    EXPECT_EQ(compact(V::data(alphabet)), alphabetJson);

    // Every byte value, ending on each of the three places within a group.
    for (std::size_t length : {256, 257, 258}) {
        // The bytes run down from 255 to 0 and then start again. Divided by three, the lengths
        // leave 1, 2 and 0 bytes over, so the text ends in two padding signs, one and none.
        PlistData bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<std::uint8_t>(255 - i % 256);
        EXPECT_EQ(decode(compact(V::data(bytes)).c_str()), V::data(bytes)) << length;
    }

    // Padding may stand only at the very end. In the last text the raw string passes the escape on
    // to the JSON parser, which puts a real NUL among the digits.
    for (const char* json : {R"({"d": "AB=A"})", R"({"d": "A=BC"})", R"({"d": "=AAA"})",
                             R"({"d": "AAA=AAAA"})", R"({"d": "AA\u0000="})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(decode(json), DecodingError);
    }
}

TEST(PlistValueJsonTest, RealWithIntegralValueStaysARealThroughTheFile) {
    PlistValue value = decode(R"({"r":48})");
    // The parser sees 48 as an integer; the member letter has to decide the kind, not the way the
    // number is written.
    EXPECT_EQ(value.kind(), PlistValue::Kind::real);
    EXPECT_EQ(compact(value), R"({"r":48})");
}

TEST(PlistValueJsonTest, NonFiniteRealsCannotBeWritten) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double d : values) {
        // JSON has no NaN or infinity. Converting and writing both happen inside compact, so the
        // error may come from either step.
        EXPECT_THROW(compact(V::array({V::real(d)})), EncodingError);
        EXPECT_THROW(compact(V::date({d})), EncodingError);
    }
}

}  // namespace
}  // namespace quorvel

/*
 * Checks PlistValue itself: what its accessors answer, when two values are equal, how its
 * dictionary keeps and changes members, and how values pass to and from libplist nodes. Equality
 * carries the later tests, since conversions are judged by comparing the result with an expected
 * value. Conversion from a node gives an empty optional for what has no case, while the other
 * direction gives a node even for values it cannot represent, so hasPropertyListForm has to be
 * asked first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/dock/PlistValue.h"

namespace quorvel {
namespace {

using V = PlistValue;

TEST(PlistValueTest, AccessorsAnswerOnlyForTheirCases) {
    struct Case {
        const char* name;
        PlistValue value;
        std::optional<double> number;
        std::optional<bool> boolean;
        std::optional<std::string> text;
    };
    // An integer also answers as a truth value, true for anything but zero, while a real does not
    // and a boolean is no number. Text is not parsed, so "36" has no number. No dictionary is
    // listed, because the loop expects a null dictionaryValue and member for each row.
    const Case cases[] = {
        {"integer 3", V::integer(3), 3.0, true, std::nullopt},
        {"integer 2", V::integer(2), 2.0, true, std::nullopt},
        {"integer 0", V::integer(0), 0.0, false, std::nullopt},
        {"real 1.0", V::real(1.0), 1.0, std::nullopt, std::nullopt},
        {"bool true", V::boolean(true), std::nullopt, true, std::nullopt},
        {"string 36", V::string("36"), std::nullopt, std::nullopt, "36"},
        {"date", V::date({5}), std::nullopt, std::nullopt, std::nullopt},
        {"data", V::data({1}), std::nullopt, std::nullopt, std::nullopt},
        {"array", V::array({V::integer(1)}), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.number(), c.number);
        EXPECT_EQ(c.value.boolValue(), c.boolean);
        EXPECT_EQ(c.value.stringValue(), c.text);
        EXPECT_EQ(c.value.dictionaryValue(), nullptr);
        EXPECT_EQ(c.value.member("x"), nullptr);
    }
    // The size is read in the expression that builds the value, so the pointer is not used after
    // the temporary is gone.
    EXPECT_EQ(V::array({V::integer(1)}).arrayValue()->size(), 1u);
    EXPECT_EQ(V::integer(1).arrayValue(), nullptr);
}

TEST(PlistValueTest, MemberLooksUpDictionaryKeys) {
    PlistValue tile =
        V::dictionary({{"tile-type", V::string("file-tile")}, {"tile-data", V::dictionary({})}});
    ASSERT_NE(tile.member("tile-type"), nullptr);
    EXPECT_EQ(*tile.member("tile-type"), V::string("file-tile"));
    EXPECT_EQ(tile.member("missing"), nullptr);
    EXPECT_EQ(tile.member("tile-data")->member("x"), nullptr);
    // A default-constructed value is a string, not an empty or null case.
    EXPECT_EQ(PlistValue().kind(), PlistValue::Kind::string);
}

TEST(PlistValueTest, EqualityIsStructural) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        PlistValue a, b;
        bool equal;
    };
    // Kinds are never mixed, so integer 1, real 1.0 and true all differ. NaN is unequal even to
    // itself and makes its container unequal too, while 0.0 equals -0.0 as usual for doubles.
    // Texts and keys compare by canonical equivalence: a precomposed accented letter equals the
    // letter followed by the combining accent. Such keys can sit at different places in two
    // dictionaries, since members are ordered by bytes: U+00E9 comes after "z", but "e" with its
    // accent before it.
    const Case cases[] = {
        {"integer vs real", V::integer(1), V::real(1.0), false},
        {"integer vs bool", V::integer(1), V::boolean(true), false},
        {"real vs bool", V::real(1.0), V::boolean(true), false},
        {"NaN real", V::real(nan), V::real(nan), false},
        {"NaN date", V::date({nan}), V::date({nan}), false},
        {"zero and minus zero", V::real(0.0), V::real(-0.0), true},
        {"canonically equal texts", V::string("Caf\xC3\xA9"), V::string("Cafe\xCC\x81"), true},
        {"texts differing in case", V::string("a"), V::string("A"), false},
        {"equal dates", V::date({1.5}), V::date({1.5}), true},
        {"data byte for byte", V::data({1, 2}), V::data({1, 3}), false},
        {"array order", V::array({V::integer(1), V::integer(2)}),
         V::array({V::integer(2), V::integer(1)}), false},
        {"array length", V::array({V::integer(1)}), V::array({V::integer(1), V::integer(1)}),
         false},
        {"dictionary with a NaN member", V::dictionary({{"r", V::real(nan)}}),
         V::dictionary({{"r", V::real(nan)}}), false},
        {"dictionary key sets", V::dictionary({{"a", V::integer(1)}}),
         V::dictionary({{"b", V::integer(1)}}), false},
        {"dictionary values", V::dictionary({{"a", V::integer(1)}}),
         V::dictionary({{"a", V::integer(2)}}), false},
        {"canonically equal keys", V::dictionary({{"Caf\xC3\xA9", V::integer(1)}}),
         V::dictionary({{"Cafe\xCC\x81", V::integer(1)}}), true},
        {"nested texts", V::array({V::dictionary({{"k", V::string("\xC3\xA9")}})}),
         V::array({V::dictionary({{"k", V::string("e\xCC\x81")}})}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Compared the other way round as well, because equality has to be symmetric.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(PlistValueTest, DictionariesBuiltInAnyOrderAreEqual) {
    PlistValue::Dictionary first;
    first["tilesize"] = V::real(48);
    first["autohide"] = V::boolean(false);
    PlistValue::Dictionary second;
    second["autohide"] = V::boolean(false);
    second["tilesize"] = V::real(48);
    EXPECT_EQ(V::dictionary(first), V::dictionary(second));
}

TEST(PlistValueTest, DictionaryMembersStayInKeyOrderWhateverTheOrderOfChanges) {
    // The helper lists members in iteration order. It reads stringValue without a check, so it
    // takes dictionaries of strings only.
    const auto keys = [](const PlistValue::Dictionary& members) {
        std::string joined;
        for (const auto& [key, value] : members) joined += key + "=" + *value.stringValue() + " ";
        return joined;
    };
    PlistValue::Dictionary members;
    // The accented key starts with byte 0xC3, above "z" at 0x7A when bytes are taken as unsigned,
    // so it comes last.
    for (const char* key : {"m", "\xC3\xA9", "a", "z", "b"}) members[key] = V::string("1");
    // Both calls return false because the key exists, but their effects differ: "a" stays 1, while
    // insert_or_assign changes "b" to 2. The joined text below shows both.
    EXPECT_EQ(members.emplace("a", V::string("2")).second, false) << "emplace keeps what is there";
    EXPECT_EQ(members.insert_or_assign("b", V::string("2")).second, false);
    EXPECT_EQ(members.erase("z"), 1u);
    EXPECT_EQ(members.erase("y"), 0u);
    // Keys go by their bytes, as a map of texts has them.
    EXPECT_EQ(keys(members), "a=1 b=2 m=1 \xC3\xA9=1 ");
    EXPECT_EQ(members.find("n"), members.end());
    EXPECT_THROW(members.at("n"), std::out_of_range);
    // Written twice: the first of a list counts, as in a map; the last of members read in
    // any order, as in a file.
    EXPECT_EQ(keys({{"b", V::string("1")}, {"a", V::string("1")}, {"b", V::string("2")}}),
              "a=1 b=1 ");
    EXPECT_EQ(keys(PlistValue::Dictionary::fromUnsorted({{"b", V::string("1")},
                                                         {"a", V::string("1")},
                                                         {"b", V::string("2")},
                                                         {"a", V::string("3")}})),
              "a=3 b=2 ");
}

// ---- libplist nodes -----------------------------------------------------------------------

struct NodeDeleter {
    // Frees the whole tree below the node. A node already added to a container belongs to that
    // container and must not get a Node of its own.
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

TEST(PlistValueTest, ConvertsLibplistScalarsByTheirType) {
    struct Case {
        const char* name;
        plist_t node;
        PlistValue expected;
    };
    // The constructor takes unsigned numbers, so -5 goes in as 18446744073709551611 and has to
    // come back signed. The date is given as seconds and microseconds: 700000000 and 250000 make
    // 700000000.25.
    const Case cases[] = {
        {"bool", plist_new_bool(1), V::boolean(true)},
        {"real 48.0", plist_new_real(48.0), V::real(48.0)},
        {"integer 48", plist_new_uint(48), V::integer(48)},
        {"negative integer", plist_new_uint(static_cast<std::uint64_t>(-5)), V::integer(-5)},
        {"date", plist_new_date(700000000, 250000), V::date({700000000.25})},
        {"string", plist_new_string("Mail"), V::string("Mail")},
        {"data", plist_new_data("\x01\x02", 2), V::data({1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes ownership of the raw node from the table, so it is freed at the end of this pass.
        Node node(c.node);
        auto value = PlistValue::fromPropertyList(node.get());
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
        EXPECT_EQ(value->kind(), c.expected.kind());
    }
}

TEST(PlistValueTest, AnUnsupportedNodeMakesEveryContainerAroundItUnconvertible) {
    Node uid(plist_new_uid(3));
    EXPECT_FALSE(PlistValue::fromPropertyList(uid.get()).has_value());
    EXPECT_FALSE(PlistValue::fromPropertyList(nullptr).has_value());

    Node array(plist_new_array());
    plist_array_append_item(array.get(), plist_new_string("fine"));
    plist_array_append_item(array.get(), plist_new_uid(3));
    EXPECT_FALSE(PlistValue::fromPropertyList(array.get()).has_value());

    Node dict(plist_new_dict());
    plist_dict_set_item(dict.get(), "ok", plist_new_bool(0));
    // The dictionary takes over what it is given, so it gets a copy; array still owns and frees
    // the original.
    plist_dict_set_item(dict.get(), "apps", plist_copy(array.get()));
    EXPECT_FALSE(PlistValue::fromPropertyList(dict.get()).has_value());

    // With the array gone, the same dictionary converts, which shows that the nested UID was the
    // only obstacle.
    plist_dict_remove_item(dict.get(), "apps");
    EXPECT_EQ(PlistValue::fromPropertyList(dict.get()), V::dictionary({{"ok", V::boolean(false)}}));
}

TEST(PlistValueTest, NodesNestedBeyondAnyRealValueAreUnconvertible) {
    // Builds a chain of arrays. The root owns every inner array through its parent, so inner is
    // only a pointer for going deeper.
    auto nested = [](int depth) {
        Node root(plist_new_array());
        plist_t inner = root.get();
        for (int i = 0; i < depth; ++i) {
            plist_t next = plist_new_array();
            plist_array_append_item(inner, next);
            inner = next;
        }
        return root;
    };
    EXPECT_TRUE(PlistValue::fromPropertyList(nested(100).get()).has_value());
    EXPECT_FALSE(PlistValue::fromPropertyList(nested(2000).get()).has_value());
}

TEST(PlistValueTest, EveryCaseSurvivesTheLibplistNode) {
    const PlistValue value = V::dictionary({
        {"s", V::string("Caf\xC3\xA9 & <friends>")},
        {"i", V::integer(std::numeric_limits<std::int64_t>::min())},
        {"max", V::integer(std::numeric_limits<std::int64_t>::max())},
        {"r", V::real(0.1)},
        {"b", V::boolean(true)},
        {"t", V::date({-1.5})},
        {"d", V::data({0, 255, 7})},
        {"a", V::array({V::integer(1), V::array({}), V::dictionary({})})},
        {"o", V::dictionary({{"nested", V::string("")}})},
    });
    // Asked first because propertyList returns a node either way, and a lossy one would make the
    // comparison below misleading. The integers at both ends of the 64-bit range and the negative
    // fractional date are the values most easily lost on the way.
    ASSERT_TRUE(value.hasPropertyListForm());
    Node node(value.propertyList());
    EXPECT_EQ(PlistValue::fromPropertyList(node.get()), value);
}

TEST(PlistValueTest, DatesAndTextsLibplistCannotHoldHaveNoPropertyListForm) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Whole seconds have to fit a signed 32-bit integer, which reaches from -2147483648 to
    // 2147483647, early in 2069. One second more is refused.
    EXPECT_TRUE(V::date({2147483647.0}).hasPropertyListForm());
    EXPECT_TRUE(V::date({-2147483648.0}).hasPropertyListForm());
    EXPECT_FALSE(V::date({2147483648.0}).hasPropertyListForm());
    EXPECT_FALSE(V::date({63113904000.0}).hasPropertyListForm());  // year 4001
    EXPECT_FALSE(V::date({nan}).hasPropertyListForm());
    EXPECT_FALSE(V::array({V::date({1e300})}).hasPropertyListForm());
    // libplist takes texts and keys as C strings, which end at the first NUL, so "a\0b" would
    // arrive as "a". One such text, key or date makes its container unfit as well.
    EXPECT_FALSE(V::string(std::string("a\0b", 3)).hasPropertyListForm());
    EXPECT_FALSE(V::dictionary({{std::string("k\0", 2), V::integer(1)}}).hasPropertyListForm());
    // propertyList() never fails even so.
    Node node(V::date({nan}).propertyList());
    // Only the presence of a node is promised here, not what date it holds.
    EXPECT_NE(node.get(), nullptr);
}

}  // namespace
}  // namespace quorvel

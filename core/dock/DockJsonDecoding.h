/*
 * Turns an already parsed JSON object into a PlistValue or a DockLayout, or throws a DecodingError
 * that names the place of the value at fault. decodeLayout checks the outer object and its
 * "values" member, then hands each member to decodePlistValue, which calls itself for array
 * elements and dictionary members and leaves numbers to decodeInteger and decodeDouble. Each level
 * puts a CodingPath link on its own stack frame, pointing at the caller's link, so a link is valid
 * only while that call runs.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/dock/Base64.h"
#include "core/dock/CodingError.h"
#include "core/dock/DockLayout.h"
#include "core/dock/JsonNode.h"
#include "core/dock/PlistValue.h"

// Decoding of property-list values and Dock layouts from their JSON form, over any parsed
// document (NlohmannNode, SimdJsonNode), so that every parser is held to the same rules.
namespace quorvel::DockJsonDecoding {

// Where in the document a value stands, as a chain up to the caller's path. Only rendered as
// text when decoding fails, so a large document is not paid for in path strings.
struct CodingPath {
    // Not owned: the parent link must outlive this one. A link without root must have a parent,
    // since text() follows it unchecked.
    const CodingPath* parent = nullptr;
    const std::string* root = nullptr;  // the caller's path, at the top of the chain
    std::string_view key;               // member name, when not an array element
    std::size_t index = 0;              // array element, when key is empty and parent is set
    // The link for a one-letter key keeps the depth of its value; only an array element or
    // dictionary member adds one.
    int depth = 0;                      // values above this one

    // Builds the text from the root down by recursion. With root "values.persistent-apps", then
    // key "a", index 2 and key "s", it gives "values.persistent-apps.a[2].s".
    std::string text() const {
        if (root) return *root;
        std::string base = parent->text();
        if (key.empty()) return base + "[" + std::to_string(index) + "]";
        return base.empty() ? std::string(key) : base + "." + std::string(key);
    }
};

// Does not return, so callers can use it as a guard and read the value straight after with the
// accessor for the kind they checked.
template <typename Node>
[[noreturn]] void mismatch(const CodingPath& path, const char* expected, const Node& found) {
    throw DecodingError(DecodingError::Kind::typeMismatch, path.text(),
                        std::string("Expected to decode ") + expected + " but found " +
                            jsonTypeName(found.kind()) + " instead.");
}

inline bool isNumber(JsonKind kind) {
    return kind == JsonKind::integer || kind == JsonKind::unsignedInteger || kind == JsonKind::real;
}

// Accepts any JSON number whose value is a whole Int64: 48, 48.0 and 4.8e1 all give 48. Another
// kind of value is a typeMismatch, while a number such as 2.5 or 1e300 is dataCorrupted.
template <typename Node>
std::int64_t decodeInteger(const Node& value, const CodingPath& path) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    switch (value.kind()) {
        case JsonKind::integer:
            return value.int64();
        case JsonKind::unsignedInteger: {
            auto n = value.uint64();
            // From 2^63 up the cast would not keep the value, so such numbers leave the switch for
            // the throw at the end.
            if (n > static_cast<std::uint64_t>(max)) break;
            return static_cast<std::int64_t>(n);
        }
        case JsonKind::real: {
            // A number written with a fraction or exponent is an integer only when it is one.
            double d = value.real();
            // -2^63 itself is left out: it is also what a too-small integer text rounds to.
            if (std::isfinite(d) && std::trunc(d) == d && d > -9223372036854775808.0 &&
                d < 9223372036854775808.0) {
                // The bounds above must come first, because converting a double outside the Int64
                // range is undefined.
                return static_cast<std::int64_t>(d);
            }
            break;
        }
        default:
            mismatch(path, "Int64", value);
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                        "Parsed JSON number <" + value.text() + "> does not fit in Int64.");
}

// Takes integers too, so a real written as 48 decodes as well as 48.5.
template <typename Node>
double decodeDouble(const Node& value, const CodingPath& path) {
    if (!isNumber(value.kind())) mismatch(path, "Double", value);
    return value.real();
}

// Decodes the one-key form, in which the letter tells the type: {"i": 48} is the integer 48. Other
// keys are ignored. If several letters are present, the first in the order of keys below wins, so
// {"i": 1, "s": "x"} gives the string "x".
template <typename Node>
PlistValue decodePlistValue(const Node& json, const CodingPath& path) {
    using Kind = PlistValue::Kind;
    using V = PlistValue;
    if (json.kind() != JsonKind::object) mismatch(path, "a dictionary", json);
    // Checked before going any deeper, which bounds the recursion. A value at exactly maximumDepth
    // still passes.
    if (path.depth > PlistValue::maximumDepth) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                            "The property-list value is nested too deeply.");
    }
    // The position in this list is cast to Kind below, so the order must match that enum and the
    // letters string in the callback.
    static const char* const keys[] = {"s", "i", "r", "b", "t", "d", "a", "o"};
    // Each case's member, found in one pass over the object rather than one look-up per case.
    std::optional<Node> cases[8];
    json.forEachMember([&](std::string_view key, const Node& member) {
        // Also keeps an empty key away from key[0].
        if (key.size() != 1) return;
        static constexpr std::string_view letters = "sirbtdao";
        if (std::size_t index = letters.find(key[0]); index != std::string_view::npos) {
            cases[index] = member;
        }
    });
    for (int index = 0; index < 8; ++index) {
        const std::optional<Node>& member = cases[index];
        // A null counts as absent, so {"s": null, "i": 1} decodes as the integer 1.
        if (!member || member->kind() == JsonKind::null) continue;
        const Node& value = *member;
        const CodingPath memberPath{.parent = &path, .key = keys[index], .depth = path.depth};
        switch (static_cast<Kind>(index)) {
            case Kind::string:
                if (value.kind() != JsonKind::string) mismatch(memberPath, "String", value);
                return V::string(std::string(value.string()));
            case Kind::integer:
                return V::integer(decodeInteger(value, memberPath));
            case Kind::real:
                return V::real(decodeDouble(value, memberPath));
            case Kind::boolean:
                if (value.kind() != JsonKind::boolean) mismatch(memberPath, "Bool", value);
                return V::boolean(value.boolean());
            case Kind::date:
                return V::date(PlistDate{decodeDouble(value, memberPath)});
            case Kind::data: {
                if (value.kind() != JsonKind::string) mismatch(memberPath, "Data", value);
                auto bytes = Base64::decoded(value.string());
                if (!bytes) {
                    throw DecodingError(DecodingError::Kind::dataCorrupted, memberPath.text(),
                                        "Encountered Data is not valid Base64.");
                }
                return V::data(std::move(*bytes));
            }
            case Kind::array: {
                if (value.kind() != JsonKind::array) mismatch(memberPath, "an array", value);
                V::Array items;
                items.reserve(value.size());
                value.forEachItem([&](std::size_t i, const Node& item) {
                    // With key left empty, text() writes this link as an index.
                    const CodingPath itemPath{
                        .parent = &memberPath, .index = i, .depth = path.depth + 1};
                    items.push_back(decodePlistValue(item, itemPath));
                });
                return V::array(std::move(items));
            }
            case Kind::dictionary: {
                if (value.kind() != JsonKind::object) mismatch(memberPath, "a dictionary", value);
                V::Dictionary members;
                members.reserve(value.size());
                value.forEachMember([&](std::string_view key, const Node& item) {
                    const CodingPath memberKeyPath{
                        .parent = &memberPath, .key = key, .depth = path.depth + 1};
                    // The end hint suits members that arrive in ascending key order, as nlohmann's
                    // default objects give them.
                    members.emplace_hint(members.end(), std::string(key),
                                         decodePlistValue(item, memberKeyPath));
                });
                return V::dictionary(std::move(members));
            }
        }
    }
    // Reached when no known letter has a value other than null, as in {} or {"x": 1}.
    throw DecodingError(DecodingError::Kind::dataCorrupted, path.text(),
                        "Not a property-list value");
}

// {"values": {key: one-key value, …}}: "values" is required and every key is kept.
template <typename Node>
DockLayout decodeLayout(const Node& json, const std::string& path) {
    if (json.kind() != JsonKind::object) {
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            "Expected a layout as a JSON object");
    }
    const std::string valuesPath = path.empty() ? "values" : path + ".values";
    // A missing "values" and a null one are told apart: the first is reported at the outer path as
    // keyNotFound, the second at the path of "values" itself.
    std::optional<Node> found = json.member("values");
    if (!found) {
        throw DecodingError(DecodingError::Kind::keyNotFound, path,
                            "No value associated with the key \"values\"");
    }
    if (found->kind() == JsonKind::null) {
        throw DecodingError(DecodingError::Kind::valueNotFound, valuesPath,
                            "Expected the layout's values but found null");
    }
    if (found->kind() != JsonKind::object) {
        throw DecodingError(DecodingError::Kind::typeMismatch, valuesPath,
                            "Expected the layout's values as a JSON object");
    }
    DockLayout layout;
    DomainDictionary& values = layout.values.edit();
    found->forEachMember([&](std::string_view key, const Node& value) {
        // Must stay alive as long as the link below, which only points to it. Each member starts a
        // new chain at depth 0.
        const std::string root = valuesPath + "." + std::string(key);
        const CodingPath at{.root = &root};
        // One bad value throws out of the whole decoding, so the caller gets no partly filled
        // layout.
        values.emplace_hint(values.end(), std::string(key), decodePlistValue(value, at));
    });
    return layout;
}

}  // namespace quorvel::DockJsonDecoding

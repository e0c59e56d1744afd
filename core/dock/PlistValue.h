#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/dock/SortedMembers.h"

namespace quorvel {

class JsonOutput;

// A point in time as seconds since 2001-01-01 00:00:00 UTC, the reference date of the Dock's files.
struct PlistDate {
    double secondsSinceReferenceDate = 0;
    bool operator==(const PlistDate&) const = default;
};

using PlistData = std::vector<std::uint8_t>;

// One property-list value: string, integer, real, Boolean, date, data, array or dictionary.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dictionary = SortedMembers<PlistValue>;

    // The cases in their fixed order; decoding from JSON tries the keys in this order.
    enum class Kind { string, integer, real, boolean, date, data, array, dictionary };

    // How deeply the conversions follow nested containers. Far deeper than any Dock or profile
    // value; a document nested beyond it is damaged or hostile, and following it would exhaust
    // the stack.
    static constexpr int maximumDepth = 512;

    PlistValue() : value_(std::in_place_index<0>) {}
    static PlistValue string(std::string text);
    static PlistValue integer(std::int64_t n);
    static PlistValue real(double d);
    static PlistValue boolean(bool b);
    static PlistValue date(PlistDate t);
    static PlistValue data(PlistData bytes);
    static PlistValue array(Array items);
    static PlistValue dictionary(Dictionary members);

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    // Read accessors: absent when the case does not fit.
    std::optional<std::string> stringValue() const;
    std::optional<double> number() const;       // real, or integer converted; never a Boolean
    std::optional<bool> boolValue() const;      // bool, or integer not zero; never a real
    const Array* arrayValue() const;            // nullptr when not an array
    const Dictionary* dictionaryValue() const;  // nullptr when not a dictionary
    // The member with that key of a dictionary; nullptr when missing or not a dictionary.
    const PlistValue* member(const std::string& key) const;

    // Raw payload access for code that already checked kind().
    const std::string* ifString() const { return std::get_if<0>(&value_); }
    const std::int64_t* ifInteger() const { return std::get_if<1>(&value_); }
    const double* ifReal() const { return std::get_if<2>(&value_); }
    const bool* ifBool() const { return std::get_if<3>(&value_); }
    const PlistDate* ifDate() const { return std::get_if<4>(&value_); }
    const PlistData* ifData() const { return std::get_if<5>(&value_); }
    Array* ifArray() { return std::get_if<6>(&value_); }
    Dictionary* ifDictionary() { return std::get_if<7>(&value_); }

    // Structural equality: same case, equal payloads; texts by canonical equivalence, reals by
    // floating-point equality (a NaN is not equal to itself).
    bool operator==(const PlistValue& other) const;

    // The property-list library's node (libplist). A node with no PlistValue form (a UID, a key
    // node, a null) makes the whole container unconvertible.
    // `depth` is how deeply the node already stands in its document.
    static std::optional<PlistValue> fromPropertyList(plist_t node, int depth = 0);
    // A new node the caller owns (free with plist_free). Never fails: a date libplist cannot hold
    // (outside its 32-bit seconds, or not finite) is clamped, so check hasPropertyListForm()
    // before storing a value where a wrong date would matter.
    plist_t propertyList() const;
    // Whether propertyList() holds this value exactly: every date fits libplist's range and no
    // text or key holds a NUL byte (libplist texts end at the first one).
    bool hasPropertyListForm() const;

    // The one-key JSON form: {"s": …}, {"i": …}, {"r": …}, {"b": …}, {"t": …}, {"d": …}, {"a": …},
    // {"o": …}.
    nlohmann::json toJson() const;
    // The same text as toJson() written out, without the tree in between.
    void writeJson(JsonOutput& out) const;
    // Throws DecodingError; `path` names where in the document the value stands, for messages.
    static PlistValue fromJson(const nlohmann::json& json, const std::string& path = "");

private:
    using Storage = std::variant<std::string, std::int64_t, double, bool, PlistDate, PlistData,
                                 Array, Dictionary>;
    template <std::size_t I, typename T>
    PlistValue(std::in_place_index_t<I> index, T&& payload)
        : value_(index, std::forward<T>(payload)) {}
    Storage value_;
};

// A whole preferences domain: every key of the domain with its value.
using DomainDictionary = PlistValue::Dictionary;

}  // namespace quorvel

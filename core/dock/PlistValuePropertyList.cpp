// PlistValue to and from libplist's nodes, in which the Dock's files are read and written.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/dock/PlistValue.h"

namespace quorvel {

namespace {

constexpr double int32Low = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double int32High = static_cast<double>(std::numeric_limits<std::int32_t>::max());

// A node serialised alone as binary: "bplist00", then the root object. libplist keeps dates as
// doubles internally but its getter loses some of them, so the rare cases read them here.
std::vector<unsigned char> aloneAsBinary(plist_t node) {
    plist_t copy = plist_copy(node);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(copy, &bytes, &length);
    std::vector<unsigned char> out;
    if (bytes) out.assign(bytes, bytes + length);
    plist_to_bin_free(bytes);
    plist_free(copy);
    return out;
}

// The date getter gives whole seconds truncated to 32 bits and an unsigned fraction, which
// misreads dates before the reference date and beyond 2069. The binary form holds the exact
// double (marker 0x33, then eight big-endian bytes).
std::optional<double> exactDate(plist_t node) {
    std::vector<unsigned char> bytes = aloneAsBinary(node);
    if (bytes.size() < 17 || bytes[8] != 0x33) return std::nullopt;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | bytes[9 + i];
    double seconds = 0;
    std::memcpy(&seconds, &bits, sizeof seconds);
    return seconds;
}

// The getter is right whenever a date built from its parts compares equal to the node (libplist
// compares the stored doubles); only then is the slow exact read skipped.
std::optional<double> dateSeconds(plist_t node) {
    std::int32_t sec = 0;
    std::int32_t usec = 0;
    plist_get_date_val(node, &sec, &usec);
    plist_t probe = plist_new_date(sec, usec);
    bool exact = plist_compare_node_value(node, probe) != 0;
    plist_free(probe);
    // The same sum libplist forms when it builds a date from its parts.
    if (exact) return static_cast<double>(sec) + static_cast<double>(usec) / 1000000;
    return exactDate(node);
}

// libplist 2.2 holds every integer as 64 unsigned bits plus a width: a value above INT64_MAX is
// either a negative integer (8 bytes) or an unsigned one beyond the signed range (16 bytes).
// Node comparison looks at the width, so a probe of 8 bytes tells them apart.
bool isUnsignedBeyondInt64(plist_t node, std::uint64_t raw) {
    plist_t probe = plist_new_uint(raw);
    bool signedWidth = plist_compare_node_value(node, probe) != 0;
    plist_free(probe);
    return !signedWidth;
}

std::optional<PlistValue> convertNode(plist_t node, int depth);

std::optional<PlistValue> convertArray(plist_t node, int depth) {
    PlistValue::Array items;
    std::uint32_t count = plist_array_get_size(node);
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto item = convertNode(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return PlistValue::array(std::move(items));
}

std::optional<PlistValue> convertDictionary(plist_t node, int depth) {
    std::vector<PlistValue::Dictionary::value_type> members;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    if (!iter) return std::nullopt;
    bool ok = true;
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        auto converted = key ? convertNode(value, depth + 1) : std::nullopt;
        if (converted) members.emplace_back(std::string(key), std::move(*converted));
        std::free(key);
        if (!converted) {
            ok = false;
            break;
        }
    }
    std::free(iter);
    if (!ok) return std::nullopt;
    // Of a key given twice, the last one counts.
    return PlistValue::dictionary(PlistValue::Dictionary::fromUnsorted(std::move(members)));
}

std::optional<PlistValue> convertNode(plist_t node, int depth) {
    if (!node || depth > PlistValue::maximumDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (!text) return std::nullopt;
            return PlistValue::string(std::string(text, length));
        }
        case PLIST_UINT: {
            std::uint64_t raw = 0;
            plist_get_uint_val(node, &raw);
            if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                isUnsignedBeyondInt64(node, raw)) {
                return std::nullopt;
            }
            return PlistValue::integer(static_cast<std::int64_t>(raw));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return PlistValue::real(d);
        }
        case PLIST_BOOLEAN: {
            std::uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PlistValue::boolean(b != 0);
        }
        case PLIST_DATE: {
            auto seconds = dateSeconds(node);
            if (!seconds) return std::nullopt;
            return PlistValue::date(PlistDate{*seconds});
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            return PlistValue::data(bytes ? PlistData(begin, begin + length) : PlistData());
        }
        case PLIST_ARRAY:
            return convertArray(node, depth);
        case PLIST_DICT:
            return convertDictionary(node, depth);
        default:
            return std::nullopt;  // key, UID, none: no property-list value of ours
    }
}

// Whole seconds and microseconds as libplist stores a date; nothing when the date does not fit
// its 32-bit seconds or is not finite.
std::optional<std::pair<std::int32_t, std::int32_t>> exactDateParts(double seconds) {
    if (!std::isfinite(seconds) || seconds < int32Low || seconds >= int32High + 1) {
        return std::nullopt;
    }
    double whole = std::trunc(seconds);
    auto micro = static_cast<std::int64_t>(std::llround((seconds - whole) * 1e6));
    auto sec = static_cast<std::int64_t>(whole);
    if (micro >= 1000000) {
        sec += 1;
        micro -= 1000000;
    } else if (micro <= -1000000) {
        sec -= 1;
        micro += 1000000;
    }
    if (sec < std::numeric_limits<std::int32_t>::min() ||
        sec > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<std::int32_t>(sec), static_cast<std::int32_t>(micro));
}

// Never fails: a date libplist cannot hold is clamped (callers that must not store a wrong date
// check hasPropertyListForm() first).
std::pair<std::int32_t, std::int32_t> dateParts(double seconds) {
    if (auto parts = exactDateParts(seconds)) return *parts;
    if (std::isnan(seconds)) return {0, 0};
    if (seconds < 0) return {std::numeric_limits<std::int32_t>::min(), 0};
    return {std::numeric_limits<std::int32_t>::max(), 0};
}

}  // namespace

std::optional<PlistValue> PlistValue::fromPropertyList(plist_t node, int depth) {
    return convertNode(node, depth);
}

plist_t PlistValue::propertyList() const {
    switch (kind()) {
        case Kind::string:
            return plist_new_string(ifString()->c_str());
        case Kind::integer:
            return plist_new_uint(static_cast<std::uint64_t>(*ifInteger()));
        case Kind::real:
            return plist_new_real(*ifReal());
        case Kind::boolean:
            return plist_new_bool(*ifBool() ? 1 : 0);
        case Kind::date: {
            auto [sec, usec] = dateParts(ifDate()->secondsSinceReferenceDate);
            return plist_new_date(sec, usec);
        }
        case Kind::data: {
            const PlistData& bytes = *ifData();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Kind::array: {
            plist_t node = plist_new_array();
            for (const PlistValue& item : *arrayValue()) {
                plist_array_append_item(node, item.propertyList());
            }
            return node;
        }
        case Kind::dictionary: {
            plist_t node = plist_new_dict();
            for (const auto& [key, value] : *dictionaryValue()) {
                plist_dict_set_item(node, key.c_str(), value.propertyList());
            }
            return node;
        }
    }
    return plist_new_string("");
}

bool PlistValue::hasPropertyListForm() const {
    switch (kind()) {
        case Kind::string:
            return ifString()->find('\0') == std::string::npos;
        case Kind::date:
            return exactDateParts(ifDate()->secondsSinceReferenceDate).has_value();
        case Kind::array:
            for (const PlistValue& item : *arrayValue()) {
                if (!item.hasPropertyListForm()) return false;
            }
            return true;
        case Kind::dictionary:
            for (const auto& [key, value] : *dictionaryValue()) {
                if (key.find('\0') != std::string::npos || !value.hasPropertyListForm()) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

}  // namespace quorvel

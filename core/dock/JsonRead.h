#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/dock/CodingError.h"
#include "core/dock/JsonNode.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// Strict readers of JSON members for the files and settings the system keeps, over any parsed
// document (NlohmannNode, SimdJsonNode): a present member of the wrong type is a DecodingError
// (typeMismatch or dataCorrupted) naming `path`; nothing is converted silently.
namespace JsonRead {

std::string join(const std::string& path, std::string_view key);
[[noreturn]] void mismatch(const std::string& path, std::string_view expected);
[[noreturn]] void notFinite(const std::string& path);
[[noreturn]] void notAUuid(const std::string& path);

// The member, or none when it is missing or JSON null (both take the caller's default).
template <typename Node>
std::optional<Node> find(const Node& object, std::string_view key) {
    if (object.kind() != JsonKind::object) return std::nullopt;
    std::optional<Node> member = object.member(key);
    if (member && member->kind() == JsonKind::null) return std::nullopt;
    return member;
}

template <typename Node>
void requireObject(const Node& json, const std::string& path) {
    if (json.kind() != JsonKind::object) mismatch(path, "an object");
}

template <typename Node>
void requireArray(const Node& json, const std::string& path) {
    if (json.kind() != JsonKind::array) mismatch(path, "an array");
}

template <typename Node>
std::string string(const Node& json, const std::string& path) {
    if (json.kind() != JsonKind::string) mismatch(path, "a string");
    return std::string(json.string());
}

template <typename Node>
bool boolean(const Node& json, const std::string& path) {
    if (json.kind() != JsonKind::boolean) mismatch(path, "a Boolean");
    return json.boolean();
}

// A whole number within 64 bits; 1.5, true and "1" are not.
template <typename Node>
std::int64_t integer(const Node& json, const std::string& path) {
    switch (json.kind()) {
        case JsonKind::integer:
            return json.int64();
        case JsonKind::unsignedInteger: {
            std::uint64_t value = json.uint64();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return static_cast<std::int64_t>(value);
            }
            mismatch(path, "an integer within 64 bits");
        }
        case JsonKind::real: {
            // "2.0" names a whole number; the parser hands it over as a double.
            double value = json.real();
            if (std::isfinite(value) && value == std::trunc(value) && value >= -0x1p63 &&
                value < 0x1p63) {
                return static_cast<std::int64_t>(value);
            }
            break;
        }
        default:
            break;
    }
    mismatch(path, "an integer");
}

// Any finite JSON number; true is not one.
template <typename Node>
double number(const Node& json, const std::string& path) {
    const JsonKind kind = json.kind();
    if (kind != JsonKind::integer && kind != JsonKind::unsignedInteger && kind != JsonKind::real) {
        mismatch(path, "a number");
    }
    double value = json.real();
    // 1e400 parses to infinity, which could never be written back.
    if (!std::isfinite(value)) notFinite(path);
    return value;
}

// Hyphenated hex text in either case.
template <typename Node>
Uuid uuid(const Node& json, const std::string& path) {
    auto parsed = Uuid::parse(string(json, path));
    if (!parsed) notAUuid(path);
    return *parsed;
}

// The member `key` of `object` (at `path`) read with `read`, or `fallback` when it is missing or
// null; a present member of the wrong type still throws, naming join(path, key).
template <typename Node, typename T, typename Read>
T memberOr(const Node& object, std::string_view key, T fallback, Read read,
           const std::string& path) {
    std::optional<Node> value = find(object, key);
    if (!value) return fallback;
    return read(*value, join(path, key));
}

}  // namespace JsonRead

}  // namespace quorvel

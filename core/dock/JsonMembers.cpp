#include "core/dock/JsonMembers.h"

#include <cmath>
#include <limits>

namespace quorvel::JsonMembers {

namespace {

[[noreturn]] void mismatch(const std::string& path, std::string_view expected) {
    throw DecodingError(DecodingError::Kind::typeMismatch, path,
                        "Expected " + std::string(expected) + " at " +
                            (path.empty() ? std::string("the top level") : path) + ".");
}

template <typename T, typename Read>
T memberOr(const nlohmann::json& object, std::string_view key, T fallback, Read read,
           const std::string& path) {
    const nlohmann::json* value = find(object, key);
    if (!value) return fallback;
    return read(*value, join(path, key));
}

}  // namespace

const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void requireObject(const nlohmann::json& json, const std::string& path) {
    if (!json.is_object()) mismatch(path, "an object");
}

const nlohmann::json::array_t& array(const nlohmann::json& json, const std::string& path) {
    if (!json.is_array()) mismatch(path, "an array");
    return json.get_ref<const nlohmann::json::array_t&>();
}

std::string string(const nlohmann::json& json, const std::string& path) {
    if (!json.is_string()) mismatch(path, "a string");
    return json.get<std::string>();
}

bool boolean(const nlohmann::json& json, const std::string& path) {
    if (!json.is_boolean()) mismatch(path, "a Boolean");
    return json.get<bool>();
}

std::int64_t integer(const nlohmann::json& json, const std::string& path) {
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number_unsigned()) {
        auto value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(value);
        }
        mismatch(path, "an integer within 64 bits");
    }
    if (json.is_number_float()) {
        // "2.0" names a whole number; the parser hands it over as a double.
        double value = json.get<double>();
        if (std::isfinite(value) && value == std::trunc(value) && value >= -0x1p63 &&
            value < 0x1p63) {
            return static_cast<std::int64_t>(value);
        }
    }
    mismatch(path, "an integer");
}

double number(const nlohmann::json& json, const std::string& path) {
    if (!json.is_number()) mismatch(path, "a number");
    double value = json.get<double>();
    // 1e400 parses to infinity, which could never be written back.
    if (!std::isfinite(value)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "The number at " + path + " does not fit in a double.");
    }
    return value;
}

Uuid uuid(const nlohmann::json& json, const std::string& path) {
    auto parsed = Uuid::parse(string(json, path));
    if (!parsed) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Attempted to decode UUID from invalid UUID string.");
    }
    return *parsed;
}

bool booleanOr(const nlohmann::json& object, std::string_view key, bool fallback,
               const std::string& path) {
    return memberOr(object, key, fallback, boolean, path);
}

std::string stringOr(const nlohmann::json& object, std::string_view key, std::string fallback,
                     const std::string& path) {
    return memberOr(object, key, std::move(fallback), string, path);
}

std::int64_t integerOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback,
                       const std::string& path) {
    return memberOr(object, key, fallback, integer, path);
}

double numberOr(const nlohmann::json& object, std::string_view key, double fallback,
                const std::string& path) {
    return memberOr(object, key, fallback, number, path);
}

Uuid uuidOr(const nlohmann::json& object, std::string_view key, Uuid fallback,
            const std::string& path) {
    return memberOr(object, key, std::move(fallback), uuid, path);
}

std::optional<Uuid> optionalUuid(const nlohmann::json& object, std::string_view key,
                                 const std::string& path) {
    return memberOr<std::optional<Uuid>>(object, key, std::nullopt, uuid, path);
}

}  // namespace quorvel::JsonMembers

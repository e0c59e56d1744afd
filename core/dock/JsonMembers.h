#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/dock/CodingError.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// Strict readers of JSON members for the files and settings the system keeps: a present member
// of the wrong type is a DecodingError (typeMismatch or dataCorrupted) naming `path`; nothing is
// converted silently.
namespace JsonMembers {
// The member, or nullptr when it is missing or JSON null (both take the caller's default).
const nlohmann::json* find(const nlohmann::json& object, std::string_view key);
std::string join(const std::string& path, std::string_view key);

// Readers of one value; `path` names it in errors.
void requireObject(const nlohmann::json& json, const std::string& path);
const nlohmann::json::array_t& array(const nlohmann::json& json, const std::string& path);
std::string string(const nlohmann::json& json, const std::string& path);
bool boolean(const nlohmann::json& json, const std::string& path);
// A whole number within 64 bits; 1.5, true and "1" are not.
std::int64_t integer(const nlohmann::json& json, const std::string& path);
// Any finite JSON number; true is not one.
double number(const nlohmann::json& json, const std::string& path);
// Hyphenated hex text in either case.
Uuid uuid(const nlohmann::json& json, const std::string& path);

// Readers of the member `key` of `object` (at `path`) that take `fallback` when it is missing or
// null; a present member of the wrong type still throws, naming join(path, key).
bool booleanOr(const nlohmann::json& object, std::string_view key, bool fallback,
               const std::string& path);
std::string stringOr(const nlohmann::json& object, std::string_view key, std::string fallback,
                     const std::string& path);
std::int64_t integerOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback,
                       const std::string& path);
double numberOr(const nlohmann::json& object, std::string_view key, double fallback,
                const std::string& path);
Uuid uuidOr(const nlohmann::json& object, std::string_view key, Uuid fallback,
            const std::string& path);
std::optional<Uuid> optionalUuid(const nlohmann::json& object, std::string_view key,
                                 const std::string& path);

// For values that may come from a newer build (an enumeration's unknown case, say): `fallback`
// whenever the member is missing, null or does not decode.
template <typename T, typename Decode>
T lenient(const nlohmann::json& object, std::string_view key, T fallback, Decode decode,
          const std::string& path) {
    const nlohmann::json* value = find(object, key);
    if (!value) return fallback;
    try {
        return decode(*value, join(path, key));
    } catch (const DecodingError&) {
        return fallback;
    }
}
}  // namespace JsonMembers

}  // namespace quorvel

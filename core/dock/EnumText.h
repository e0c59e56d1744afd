#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/dock/CodingError.h"

// The text and JSON forms of the small enumerations stored as one of a fixed set of texts. Each
// enumeration names its cases with its own `toString` and lists them all in an array.
namespace quorvel::EnumText {

// The case of `all` whose text is `text`.
template <typename Enum, std::size_t N>
std::optional<Enum> fromString(const std::array<Enum, N>& all, std::string_view text) {
    for (Enum value : all) {
        if (toString(value) == text) return value;
    }
    return std::nullopt;
}

// The case whose text the JSON string holds. A value that is not a string is a typeMismatch, a
// text no case has is dataCorrupted; `what` names the enumeration in messages ("an icon size").
template <typename Enum, std::size_t N>
Enum fromJson(const std::array<Enum, N>& all, const nlohmann::json& json, const std::string& path,
              const std::string& what) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, path,
                            "Expected " + what + " as text");
    }
    const auto& text = json.get_ref<const std::string&>();
    if (auto value = fromString(all, text)) return *value;
    throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                        "Cannot make " + what + " from the text \"" + text + "\"");
}

// The case's text as a JSON string.
template <typename Enum>
nlohmann::json toJson(Enum value) {
    return std::string(toString(value));
}

}  // namespace quorvel::EnumText

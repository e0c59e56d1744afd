#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace quorvel {

// What a display bar shows: nothing, the Dock's apps plus the running apps, or one profile.
enum class DisplayBarMode { none, mirror, profile };

inline constexpr std::array<DisplayBarMode, 3> allDisplayBarModes = {
    DisplayBarMode::none, DisplayBarMode::mirror, DisplayBarMode::profile};

std::string_view toString(DisplayBarMode mode);  // "none", "mirror", "profile"
std::optional<DisplayBarMode> displayBarModeFromString(std::string_view text);

// JSON: the raw string; anything else throws DecodingError (display bars then take `none`).
nlohmann::json toJson(DisplayBarMode mode);
DisplayBarMode displayBarModeFromJson(const nlohmann::json& json, const std::string& path = "");

}  // namespace quorvel

#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The Dock's screen edge; also the edge of display bars.
enum class DockPosition { bottom, left, right };

inline constexpr std::array<DockPosition, 3> allDockPositions = {
    DockPosition::bottom, DockPosition::left, DockPosition::right};

std::string_view toString(DockPosition position);
std::optional<DockPosition> dockPositionFromString(std::string_view text);

// JSON: a single string holding the text; any other value throws DecodingError.
nlohmann::json toJson(DockPosition position);
DockPosition dockPositionFromJson(const nlohmann::json& json, const std::string& path = "");

}  // namespace quorvel

#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace quorvel {

// The icon size of a row or display bar, relative to the Dock's tile size.
enum class BarIconSize { small, dock, large };

inline constexpr std::array<BarIconSize, 3> allBarIconSizes = {
    BarIconSize::small, BarIconSize::dock, BarIconSize::large};

std::string_view toString(BarIconSize size);  // "small", "dock", "large"
std::optional<BarIconSize> barIconSizeFromString(std::string_view text);

// JSON: the raw string. Anything else (another string, another type) throws DecodingError; rows
// and display bars catch that and take `dock`.
nlohmann::json toJson(BarIconSize size);
BarIconSize barIconSizeFromJson(const nlohmann::json& json, const std::string& path = "");

// The icon edge in points for a Dock tile size: small 75 % (at least 20), dock 100 %, large 125 %
// (at most 128), of the tile size clamped to 16...128, rounded halves away from zero.
double points(BarIconSize size, double dockTileSize);

// The Dock's tile size made safe to compute with: a value that is not finite, or beyond any
// screen (magnitude over a million points), becomes the Dock's default 48. Every rule that
// clamps, rounds or converts a tile size to an integer applies this first.
double saneDockTileSize(double tileSize);

}  // namespace quorvel

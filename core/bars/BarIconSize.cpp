/*
 * Maps the three icon sizes to text, JSON and points; the point sizes all start from a Dock tile
 * size that is first made finite and then clamped.
 */
#include "core/bars/BarIconSize.h"

#include <algorithm>
#include <cmath>

#include "core/dock/EnumText.h"

namespace quorvel {

namespace {
constexpr double defaultDockTileSize = 48;
constexpr double largestSaneTileSize = 1'000'000;
}  // namespace

std::string_view toString(BarIconSize size) {
    switch (size) {
        case BarIconSize::small:
            return "small";
        case BarIconSize::large:
            return "large";
        case BarIconSize::dock:
            break;
    }
    return "dock";
}

std::optional<BarIconSize> barIconSizeFromString(std::string_view text) {
    return EnumText::fromString(allBarIconSizes, text);
}

nlohmann::json toJson(BarIconSize size) {
    return EnumText::toJson(size);
}

BarIconSize barIconSizeFromJson(const nlohmann::json& json, const std::string& path) {
    return EnumText::fromJson(allBarIconSizes, json, path, "an icon size");
}

double saneDockTileSize(double tileSize) {
    // NaN needs the finiteness test: it fails every comparison, so it would pass the magnitude
    // test and then std::clamp unchanged.
    if (!std::isfinite(tileSize) || std::abs(tileSize) > largestSaneTileSize) {
        return defaultDockTileSize;
    }
    return tileSize;
}

double points(BarIconSize size, double dockTileSize) {
    const double base = std::clamp(saneDockTileSize(dockTileSize), 16.0, 128.0);
    switch (size) {
        case BarIconSize::small:
            // A base of 16 gives 12, raised to 20, so at the smallest tiles `small` comes out
            // larger than `dock`.
            return std::max(std::round(base * 0.75), 20.0);
        case BarIconSize::large:
            // A base of 128 would give 160, so here `large` equals `dock`.
            return std::min(std::round(base * 1.25), 128.0);
        case BarIconSize::dock:
            break;
    }
    return std::round(base);
}

}  // namespace quorvel

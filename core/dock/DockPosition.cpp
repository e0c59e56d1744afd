/*
 * Converts a Dock position to and from its text and JSON forms. toString holds the spelling, and
 * the reverse conversions compare their input with its result for the entries of allDockPositions,
 * so a position not listed there could be written but not read back.
 */
#include "core/dock/DockPosition.h"

#include "core/dock/EnumText.h"

namespace quorvel {

std::string_view toString(DockPosition position) {
    switch (position) {
        case DockPosition::left:
            return "left";
        case DockPosition::right:
            return "right";
        case DockPosition::bottom:
            break;
    }
    return "bottom";
}

std::optional<DockPosition> dockPositionFromString(std::string_view text) {
    return EnumText::fromString(allDockPositions, text);
}

nlohmann::json toJson(DockPosition position) {
    return EnumText::toJson(position);
}

// Null is caught first so that it is reported as valueNotFound; EnumText::fromJson would call it a
// typeMismatch.
DockPosition dockPositionFromJson(const nlohmann::json& json, const std::string& path) {
    if (json.is_null()) {
        throw DecodingError(DecodingError::Kind::valueNotFound, path,
                            "Expected a Dock position but found null");
    }
    return EnumText::fromJson(allDockPositions, json, path, "a Dock position");
}

}  // namespace quorvel

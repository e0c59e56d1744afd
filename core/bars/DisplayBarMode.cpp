/*
 * Converts display bar modes to and from text and JSON; both readers work from allDisplayBarModes,
 * so a new mode must be added there as well as to toString().
 */
#include "core/bars/DisplayBarMode.h"

#include "core/dock/EnumText.h"

namespace quorvel {

std::string_view toString(DisplayBarMode mode) {
    switch (mode) {
        case DisplayBarMode::mirror:
            return "mirror";
        case DisplayBarMode::profile:
            return "profile";
        case DisplayBarMode::none:
            break;
    }
    // Reached for `none` and for any value outside the enumeration.
    return "none";
}

std::optional<DisplayBarMode> displayBarModeFromString(std::string_view text) {
    return EnumText::fromString(allDisplayBarModes, text);
}

nlohmann::json toJson(DisplayBarMode mode) {
    return EnumText::toJson(mode);
}

DisplayBarMode displayBarModeFromJson(const nlohmann::json& json, const std::string& path) {
    return EnumText::fromJson(allDisplayBarModes, json, path, "a display bar mode");
}

}  // namespace quorvel

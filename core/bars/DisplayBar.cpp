/*
 * Creates a display's stored bar and carries it to and from JSON. A new bar takes its keys and
 * name from the display; reading starts from the same defaults and overwrites them member by
 * member, so both directions must agree on the member names.
 */
#include "core/bars/DisplayBar.h"

#include "core/bars/ConnectedDisplay.h"
#include "core/dock/JsonMembers.h"

namespace quorvel {

using namespace JsonMembers;

DisplayBar DisplayBar::forDisplay(const ConnectedDisplay& display) {
    DisplayBar bar;
    bar.key = display.key;
    bar.fallbackKey = display.fallbackKey;
    bar.name = display.name;
    return bar;
}

nlohmann::json DisplayBar::toJson() const {
    nlohmann::json json = {
        {"id", id.text()},
        {"key", key},
        {"fallbackKey", fallbackKey},
        {"name", name},
        {"mode", quorvel::toJson(mode)},
        {"edge", quorvel::toJson(edge)},
        {"iconSize", quorvel::toJson(iconSize)},
        {"leaveRoomForDock", leaveRoomForDock},
    };
    if (profileID) json["profileID"] = profileID->text();
    return json;
}

DisplayBar DisplayBar::fromJson(const nlohmann::json& json, const std::string& path) {
    requireObject(json, path);
    DisplayBar bar;
    // The default passed here is the random identifier the new bar already holds, so JSON without
    // an "id" yields a different identifier at each read.
    bar.id = uuidOr(json, "id", bar.id, path);
    bar.key = stringOr(json, "key", "", path);
    bar.fallbackKey = stringOr(json, "fallbackKey", "", path);
    bar.name = stringOr(json, "name", "", path);
    // An unknown mode text leaves the bar at `none` instead of failing the whole bar.
    bar.mode = lenient(json, "mode", DisplayBarMode::none, displayBarModeFromJson, path);
    bar.profileID = optionalUuid(json, "profileID", path);
    bar.edge = lenient(json, "edge", DockPosition::bottom, dockPositionFromJson, path);
    bar.iconSize = lenient(json, "iconSize", BarIconSize::dock, barIconSizeFromJson, path);
    bar.leaveRoomForDock = booleanOr(json, "leaveRoomForDock", true, path);
    return bar;
}

}  // namespace quorvel

#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/bars/BarIconSize.h"
#include "core/bars/DisplayBarMode.h"
#include "core/dock/DockPosition.h"
#include "core/dock/Uuid.h"

namespace quorvel {

struct ConnectedDisplay;

// The stored bar of one display, connected or not.
struct DisplayBar {
    Uuid id = Uuid::random();
    // The display's keys and name when the bar was last matched to it; the name serves to show
    // a remembered display that is not connected.
    std::string key;
    std::string fallbackKey;
    std::string name;
    DisplayBarMode mode = DisplayBarMode::none;
    std::optional<Uuid> profileID;  // shown in `profile` mode; none: the library's pick
    DockPosition edge = DockPosition::bottom;
    BarIconSize iconSize = BarIconSize::dock;
    bool leaveRoomForDock = true;

    bool operator==(const DisplayBar&) const = default;

    // A new bar for a display: a fresh identifier, the display's keys and name, all else default.
    static DisplayBar forDisplay(const ConnectedDisplay& display);

    // Every member always, except "profileID", written only when set.
    nlohmann::json toJson() const;
    // A missing member or null takes its default; "mode", "edge" and "iconSize" fall back to
    // their defaults whatever they hold; any other member of the wrong type throws DecodingError.
    static DisplayBar fromJson(const nlohmann::json& json, const std::string& path = "");
};

}  // namespace quorvel

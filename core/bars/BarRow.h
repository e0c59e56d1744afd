#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/bars/BarIconSize.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// One row above the Dock.
struct BarRow {
    Uuid id = Uuid::random();
    std::optional<Uuid> profileID;  // none: the row shows the library's pick (see BarProfiles)
    BarIconSize iconSize = BarIconSize::dock;
    bool hoverOnly = false;    // a thin handle that opens while the pointer rests on it
    bool hideWithDock = true;  // hidden whenever the Dock is not showing

    bool operator==(const BarRow&) const = default;

    // Always "id", "iconSize", "hoverOnly", "hideWithDock"; "profileID" only when set.
    nlohmann::json toJson() const;
    // A missing member or null takes its default; "iconSize" falls back to `dock` whatever it
    // holds; any other member of the wrong type throws DecodingError.
    static BarRow fromJson(const nlohmann::json& json, const std::string& path = "");
};

}  // namespace quorvel

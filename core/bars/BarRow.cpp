/*
 * Writes a row to JSON and reads it back, strictly except for the icon size.
 */
#include "core/bars/BarRow.h"

#include "core/dock/JsonMembers.h"

namespace quorvel {

using namespace JsonMembers;

nlohmann::json BarRow::toJson() const {
    nlohmann::json json = {
        {"id", id.text()},
        {"iconSize", quorvel::toJson(iconSize)},
        {"hoverOnly", hoverOnly},
        {"hideWithDock", hideWithDock},
    };
    if (profileID) json["profileID"] = profileID->text();
    return json;
}

BarRow BarRow::fromJson(const nlohmann::json& json, const std::string& path) {
    requireObject(json, path);
    BarRow row;
    // Without a stored id the row keeps its random one, so reading the same JSON twice gives rows
    // that compare unequal.
    row.id = uuidOr(json, "id", row.id, path);
    row.profileID = optionalUuid(json, "profileID", path);
    // An unreadable size costs only the size, not the row.
    row.iconSize = lenient(json, "iconSize", BarIconSize::dock, barIconSizeFromJson, path);
    row.hoverOnly = booleanOr(json, "hoverOnly", false, path);
    row.hideWithDock = booleanOr(json, "hideWithDock", true, path);
    return row;
}

}  // namespace quorvel

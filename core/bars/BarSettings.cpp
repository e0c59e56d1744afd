/*
 * Holds the bar settings within their limits and converts them to and from JSON. Construction and
 * decoding both end in normalize, and later changes to the row list or the delay apply the same
 * limits, so the other methods can count on one to three rows and a usable delay. Decoding gathers
 * its values in Fields first, so an error thrown on the way leaves no half-filled settings. It is
 * strict about rows and flags but forgiving about display bars and the delay.
 */
#include "core/bars/BarSettings.h"

#include <algorithm>
#include <cmath>

#include "core/dock/JsonMembers.h"

namespace quorvel {

using namespace JsonMembers;

namespace {

double normalizedDelay(double seconds) {
    // std::clamp would let NaN through and turn infinity into the maximum, so both are caught
    // before it. A finite 0.1 becomes 0.3.
    if (!std::isfinite(seconds)) return BarSettings::defaultDockScrollDelay;
    return std::clamp(seconds, BarSettings::minDockScrollDelay, BarSettings::maxDockScrollDelay);
}

}  // namespace

BarSettings::BarSettings() : BarSettings(Fields{}) {}

BarSettings::BarSettings(Fields fields)
    : showRows(fields.showRows),
      scrollOnBars(fields.scrollOnBars),
      scrollWraps(fields.scrollWraps),
      scrollOverDock(fields.scrollOverDock),
      dockScrollNeedsOption(fields.dockScrollNeedsOption),
      rows_(std::move(fields.rows)),
      displays_(std::move(fields.displays)),
      dockScrollDelay_(fields.dockScrollDelay) {
    // The initialisers take the fields over unchecked, so the limits hold only after this call.
    normalize();
}

void BarSettings::normalize() {
    // The row added here gets a new random id, so two settings made from empty lists do not
    // compare equal.
    if (rows_.empty()) rows_.push_back(BarRow{});
    if (rows_.size() > maxRows) rows_.resize(maxRows);
    dockScrollDelay_ = normalizedDelay(dockScrollDelay_);
}

void BarSettings::setDockScrollDelay(double seconds) {
    dockScrollDelay_ = normalizedDelay(seconds);
}

std::vector<BarRow> BarSettings::activeRows() const {
    if (!showRows) return {};
    return rows_;  // never more than maxRows
}

std::optional<BarRow> BarSettings::row(const Uuid& id) const {
    auto found = std::ranges::find(rows_, id, &BarRow::id);
    if (found == rows_.end()) return std::nullopt;
    return *found;
}

std::optional<BarRow> BarSettings::addRow(const std::optional<Uuid>& profileID) {
    if (rows_.size() >= maxRows) return std::nullopt;
    BarRow row;
    row.profileID = profileID;
    rows_.push_back(row);
    showRows = true;
    // The returned copy carries the new row's id, which the caller needs to find, edit or remove
    // that row later.
    return row;
}

void BarSettings::removeRow(const Uuid& id) {
    // Stopping here keeps a single row as it is; erasing it would make normalize put a default row
    // with another id in its place.
    if (rows_.size() < 2) return;
    std::erase_if(rows_, [&](const BarRow& row) { return row.id == id; });
    // Damaged settings may hold every row under one identifier; the rows are never left empty.
    normalize();
}

void BarSettings::update(const Uuid& id, const std::function<void(BarRow&)>& edit) {
    auto found = std::ranges::find(rows_, id, &BarRow::id);
    // The edit gets the stored row itself, so it must not add or remove rows of these settings,
    // which could move or destroy the row while it is in use.
    if (found != rows_.end()) edit(*found);
}

nlohmann::json BarSettings::toJson() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : rows_) rows.push_back(row.toJson());
    nlohmann::json displays = nlohmann::json::array();
    for (const auto& bar : displays_) displays.push_back(bar.toJson());
    return {
        {"showRows", showRows},
        {"rows", std::move(rows)},
        {"scrollOnBars", scrollOnBars},
        {"scrollWraps", scrollWraps},
        {"displays", std::move(displays)},
        {"scrollOverDock", scrollOverDock},
        {"dockScrollNeedsOption", dockScrollNeedsOption},
        {"dockScrollDelay", dockScrollDelay_},
    };
}

namespace {

std::vector<BarRow> readRows(const nlohmann::json& object, const std::string& path) {
    const auto* value = find(object, "rows");
    // An empty list is enough here, as the constructor turns it into one default row.
    if (!value) return {};
    const std::string rowsPath = join(path, "rows");
    const auto& items = array(*value, rowsPath);
    std::vector<BarRow> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The index goes into the path so that an error can name the row, as in "rows[1]". Rows
        // past the third are decoded too, so a bad fourth row throws although it would be cut off
        // afterwards.
        rows.push_back(BarRow::fromJson(items[i], rowsPath + "[" + std::to_string(i) + "]"));
    }
    return rows;
}

// Display bars are a convenience: an unreadable list costs them, never the rest of the settings.
std::vector<DisplayBar> readDisplays(const nlohmann::json& object, const std::string& path) {
    const auto* value = find(object, "displays");
    // A value that is not an array is dropped here without an error, unlike "rows".
    if (!value || !value->is_array()) return {};
    std::vector<DisplayBar> displays;
    try {
        for (std::size_t i = 0; i < value->size(); ++i) {
            displays.push_back(DisplayBar::fromJson(
                (*value)[i], join(path, "displays") + "[" + std::to_string(i) + "]"));
        }
    } catch (const DecodingError&) {
        // One bad bar also discards the bars read before it, so the list comes back whole or
        // empty.
        return {};
    }
    return displays;
}

}  // namespace

BarSettings BarSettings::fromJson(const nlohmann::json& json, const std::string& path) {
    requireObject(json, path);
    Fields fields;
    fields.showRows = booleanOr(json, "showRows", false, path);
    fields.rows = readRows(json, path);
    fields.scrollOnBars = booleanOr(json, "scrollOnBars", true, path);
    fields.scrollWraps = booleanOr(json, "scrollWraps", true, path);
    fields.displays = readDisplays(json, path);
    fields.scrollOverDock = booleanOr(json, "scrollOverDock", false, path);
    fields.dockScrollNeedsOption = booleanOr(json, "dockScrollNeedsOption", false, path);
    // Anything but a finite number takes the default; the constructor clamps the rest.
    fields.dockScrollDelay = lenient(json, "dockScrollDelay", defaultDockScrollDelay, number, path);
    // The limits are applied here: five stored rows become the first three, and a delay of 5
    // becomes 2.
    return BarSettings(std::move(fields));
}

}  // namespace quorvel

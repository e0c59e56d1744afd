#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/bars/ActiveDisplayBar.h"
#include "core/bars/BarRow.h"
#include "core/bars/ConnectedDisplay.h"
#include "core/bars/DisplayBar.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// Every user choice about the rows above the Dock, the bars of other displays and scrolling.
//
// Invariants, kept by every way of making or changing a value:
//   - rows holds 1 to 3 rows (an empty list becomes one default row, a longer one keeps its
//     first 3);
//   - dockScrollDelay is finite and within 0.3...2.0 s (not finite: 0.6; else clamped).
// Rows and display bars change only through the operations below; the five flags are plain
// fields.
class BarSettings {
public:
    bool showRows = false;
    bool scrollOnBars = true;
    bool scrollWraps = true;  // stepping past either end goes on at the other end
    bool scrollOverDock = false;
    bool dockScrollNeedsOption = false;

    static constexpr double defaultDockScrollDelay = 0.6;
    static constexpr double minDockScrollDelay = 0.3;
    static constexpr double maxDockScrollDelay = 2.0;
    static constexpr std::size_t maxRows = 3;
    // The delays the Settings window offers, in seconds.
    static constexpr std::array<double, 4> dockScrollDelays = {0.4, 0.6, 1.0, 1.5};

    // The memberwise form; use with designated initialisers:
    //   BarSettings({.showRows = true, .rows = {row}})
    struct Fields {
        bool showRows = false;
        std::vector<BarRow> rows;
        bool scrollOnBars = true;
        bool scrollWraps = true;
        std::vector<DisplayBar> displays;
        bool scrollOverDock = false;
        bool dockScrollNeedsOption = false;
        double dockScrollDelay = defaultDockScrollDelay;
    };

    // The defaults: rows hidden, one default row, scrolling on bars with wrapping, no display
    // bars, scrolling over the Dock off, a delay of 0.6 s.
    BarSettings();
    explicit BarSettings(Fields fields);  // normalised

    bool operator==(const BarSettings&) const = default;

    const std::vector<BarRow>& rows() const { return rows_; }
    const std::vector<DisplayBar>& displays() const { return displays_; }
    double dockScrollDelay() const { return dockScrollDelay_; }
    void setDockScrollDelay(double seconds);  // normalised

    // Rows.
    // The rows to show: none while showRows is off, else all rows.
    std::vector<BarRow> activeRows() const;
    // The first row with that identifier.
    std::optional<BarRow> row(const Uuid& id) const;
    // Appends a default row showing `profileID` and turns rows on; none (and no change) when
    // 3 rows exist already.
    std::optional<BarRow> addRow(const std::optional<Uuid>& profileID);
    // Removes every row with that identifier, but never the last row.
    void removeRow(const Uuid& id);
    // Edits the first row with that identifier in place; nothing when there is none.
    void update(const Uuid& id, const std::function<void(BarRow&)>& edit);

    // Display bars.
    // The bar that belongs to `display`: the first with its key, else the first with its
    // fallback key whose own key is that of no connected display. Never by name alone.
    std::optional<DisplayBar> displayBar(const ConnectedDisplay& display,
                                         const std::vector<ConnectedDisplay>& connected) const;
    std::optional<DisplayBar> displayBar(const Uuid& id) const;
    // Edits the display's bar, first taking on the display's current keys and name; a display
    // without a bar gets a new one (mode none) before the edit.
    void updateDisplay(const ConnectedDisplay& display,
                       const std::vector<ConnectedDisplay>& connected,
                       const std::function<void(DisplayBar&)>& edit);
    // Edits the first bar with that identifier; nothing when there is none.
    void updateDisplay(const Uuid& id, const std::function<void(DisplayBar&)>& edit);
    // Removes every bar with that identifier.
    void forgetDisplay(const Uuid& id);
    // The stored bars that belong to none of the connected displays, in stored order.
    std::vector<DisplayBar> disconnectedDisplays(
        const std::vector<ConnectedDisplay>& connected) const;
    // The bars to show: one per connected display that can have a bar and whose bar's mode is
    // not none, each bar at most once (the first display in screen order wins).
    std::vector<ActiveDisplayBar> activeDisplayBars(
        const std::vector<ConnectedDisplay>& displays) const;

    // JSON: all eight members, always.
    nlohmann::json toJson() const;
    // A missing member or null takes its default. "displays" and "dockScrollDelay" fall back to
    // their defaults when unreadable; any other member of the wrong type, or a bad row, throws
    // DecodingError and nothing is kept.
    static BarSettings fromJson(const nlohmann::json& json, const std::string& path = "");

private:
    void normalize();

    std::vector<BarRow> rows_;
    std::vector<DisplayBar> displays_;
    double dockScrollDelay_ = defaultDockScrollDelay;
};

}  // namespace quorvel

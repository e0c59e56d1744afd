#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/DockPosition.h"
#include "core/dock/DockSection.h"
#include "core/dock/DockTile.h"
#include "core/dock/PlistValue.h"
#include "core/dock/SharedDictionary.h"

namespace quorvel {

class FileLocator;
class JsonOutput;

// The Dock settings a profile keeps: the values of the eight kept keys as read from the Dock.
// Copies share their values until one is changed.
struct DockLayout {
    SharedDictionary values;

    bool operator==(const DockLayout&) const = default;

    DockLayout() = default;
    // Keeps only the kept keys of a whole domain.
    explicit DockLayout(const DomainDictionary& domain);
    // The same, taking the kept values over instead of copying them.
    explicit DockLayout(DomainDictionary&& domain);

    std::vector<DockTile> apps() const;
    std::vector<DockTile> others() const;
    std::vector<DockTile> tiles(DockSection section) const;
    double tileSize() const;        // default 48
    double largeSize() const;       // default 64
    bool magnification() const;     // default false
    bool autohide() const;          // default false
    bool showRecents() const;       // default true
    DockPosition position() const;  // default bottom
    int itemCount() const;          // tiles of both sections that are not spacers
    bool isUsable() const;          // "persistent-apps" present and an array

    struct Changes {
        // Shared with the layout's values when it holds none but the kept keys.
        SharedDictionary set;
        std::vector<std::string> remove;  // kept keys the layout lacks, in DockKey::all order
    };
    Changes changes() const&;
    // The same, taking the values from a layout that is not needed any more.
    Changes changes() &&;

    struct Signature {
        std::vector<std::string> apps;
        std::vector<std::string> others;
        std::vector<std::string> settings;
        bool operator==(const Signature&) const = default;
    };
    Signature signature() const;

    // A layout made ready for writing: missing tiles left out, moved apps re-pointed.
    struct Prepared;
    Prepared prepared(const FileLocator& locator) const;

    // Tile edits; each returns a new layout.
    DockLayout moving(DockSection section, std::int64_t from, std::int64_t to) const;
    DockLayout adding(const PlistValue& tile, DockSection section,
                      std::optional<std::int64_t> at) const;
    DockLayout removing(DockSection section, std::int64_t index) const;

    static DockLayout make(const std::vector<PlistValue>& apps,
                           const std::vector<PlistValue>& others,
                           std::optional<double> tileSize = {},
                           std::optional<double> largeSize = {},
                           std::optional<bool> magnification = {},
                           std::optional<DockPosition> position = {},
                           std::optional<bool> autohide = {}, std::optional<bool> showRecents = {});

    // {"values": {key: one-key value, …}}; decoding requires "values" and keeps every key.
    nlohmann::json toJson() const;
    void writeJson(JsonOutput& out) const;
    static DockLayout fromJson(const nlohmann::json& json, const std::string& path = "");
};

struct DockLayout::Prepared {
    DockLayout layout;
    std::vector<DockTile> skipped;
    std::vector<DockTile> moved;
    bool operator==(const Prepared&) const = default;
};

}  // namespace quorvel

/*
 * Merges the Dock's stored tiles with the running apps into one layout. The Dock's app tiles are
 * parsed only to learn which apps it already holds; their original elements are copied through
 * untouched. A Finder the Dock lacks goes in front, then the Dock's tiles, then the remaining
 * running apps that have a path, in running order. Without a Dock layout the sections start empty
 * and no tile size is set.
 */
#include "core/bars/MirrorList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "core/bars/BarIconSize.h"
#include "core/dock/DockKey.h"
#include "core/dock/Url.h"

namespace quorvel {

namespace {

// A missing layout, a missing key and a value that is not an array all give an empty section, so
// the caller needs no checks of its own.
PlistValue::Array sectionOf(const std::optional<DockLayout>& dock, std::string_view key) {
    if (!dock) return {};
    auto found = dock->values.find(std::string(key));
    if (found == dock->values.end()) return {};
    if (const auto* array = found->second.arrayValue()) return *array;
    return {};
}

std::string standardizedAppPath(const std::string& path) {
    return Url::fromFilePath(path, true).standardizedPath();
}

bool hasBundleID(const RunningApp& app) {
    return app.bundleID && !app.bundleID->empty();
}

// An app is in the Dock when an app tile names its bundle identifier or points to its bundle.
bool isInDock(const RunningApp& app, const std::vector<DockTile>& dockApps) {
    // Standardized once here and compared with standardized tile URLs, so that two spellings of
    // one path can match.
    const std::optional<std::string> appPath =
        app.path ? std::optional(standardizedAppPath(*app.path)) : std::nullopt;
    return std::ranges::any_of(dockApps, [&](const DockTile& tile) {
        if (tile.kind != DockTile::Kind::app) return false;
        // Without hasBundleID() an app with an empty identifier would match a tile whose
        // identifier is just as empty.
        if (hasBundleID(app) && tile.bundleID == app.bundleID) return true;
        return appPath && tile.url && tile.url->standardizedPath() == *appPath;
    });
}

PlistValue tileFor(const RunningApp& app, const std::string& path) {
    return DockTile::app(app.name, path, app.bundleID.value_or(""));
}

}  // namespace

DockLayout MirrorList::layout(const std::optional<DockLayout>& dock,
                              const std::vector<RunningApp>& running) {
    const PlistValue::Array dockAppElements = sectionOf(dock, DockKey::apps);
    std::vector<DockTile> dockApps;
    dockApps.reserve(dockAppElements.size());
    for (std::size_t i = 0; i < dockAppElements.size(); ++i) {
        dockApps.emplace_back(dockAppElements[i], static_cast<std::int64_t>(i));
    }

    PlistValue::Array apps;
    const auto isFinder = [](const RunningApp& app) { return app.bundleID == finderID; };
    auto finder = std::ranges::find_if(running, isFinder);
    if (finder != running.end() && !isInDock(*finder, dockApps)) {
        RunningApp tile = *finder;
        tile.bundleID = std::string(finderID);
        // A Finder without a path still gets a tile, through the fixed path; other apps without
        // one are skipped below.
        apps.push_back(tileFor(tile, finder->path.value_or(std::string(finderPath))));
    }
    apps.insert(apps.end(), dockAppElements.begin(), dockAppElements.end());

    // Two running copies with one bundle identifier give a single tile, for the first in the list;
    // the prefixes keep an identifier from colliding with an equal path text.
    std::set<std::string> seen;
    for (const auto& app : running) {
        if (isFinder(app) || isInDock(app, dockApps) || !app.path) continue;
        // An empty bundle identifier names no app: such apps are told apart by their paths.
        if (!seen.insert(hasBundleID(app) ? "id:" + *app.bundleID : "path:" + *app.path).second) {
            continue;
        }
        apps.push_back(tileFor(app, *app.path));
    }

    DomainDictionary values;
    values[std::string(DockKey::apps)] = PlistValue::array(std::move(apps));
    values[std::string(DockKey::others)] = PlistValue::array(sectionOf(dock, DockKey::others));
    if (dock) {
        // A damaged tile size never reaches the integer conversion.
        const double tileSize = saneDockTileSize(dock->tileSize());
        // The fraction is dropped, not rounded: a tileSize of 48.9 is stored as 48.
        values[std::string(DockKey::tileSize)] =
            PlistValue::integer(static_cast<std::int64_t>(std::trunc(tileSize)));
    }
    return DockLayout(DockKey::keep(values));
}

}  // namespace quorvel

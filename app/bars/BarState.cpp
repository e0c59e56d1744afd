/*
 * Stores the state the bar views share and announces changes to it. The setters pass through
 * assignChanged() with the field, its new value and the signal to emit, and several fields share a
 * signal. Listeners then read the new value back through the getters.
 */
#include "app/bars/BarState.h"

#include "app/model/AssignChanged.h"

namespace quorvel {

// Side, tile size and room share geometryChanged, so one placement pass that alters all three can
// emit it three times; listeners should coalesce, as BarRootView does.
void BarState::setSide(DockPosition side) {
    assignChanged(this, geometry_.side, side, &BarState::geometryChanged);
}

void BarState::setDockTileSize(double size) {
    assignChanged(this, geometry_.dockTileSize, size, &BarState::geometryChanged);
}

void BarState::setAvailableLength(double length) {
    assignChanged(this, geometry_.availableLength, length, &BarState::geometryChanged);
}

void BarState::setRunning(std::set<std::string> running) {
    assignChanged(this, running_, std::move(running), &BarState::runningChanged);
}

void BarState::setRunningPaths(std::set<std::string> paths) {
    assignChanged(this, runningPaths_, std::move(paths), &BarState::runningChanged);
}

void BarState::setRunningApps(std::vector<RunningApp> apps) {
    assignChanged(this, runningApps_, std::move(apps), &BarState::runningChanged);
}

void BarState::setExpanded(std::set<Uuid> expanded) {
    assignChanged(this, expanded_, std::move(expanded), &BarState::expandedChanged);
}

void BarState::setDragging(std::optional<Dragged> dragging) {
    assignChanged(this, dragging_, std::move(dragging), &BarState::draggingChanged);
}

// Replaces the whole map: an entry left out of the argument is dropped, so a caller updating one
// bar starts from a copy of displayGeometry().
void BarState::setDisplayGeometry(std::map<Uuid, BarGeometry> geometry) {
    assignChanged(this, displayGeometry_, std::move(geometry), &BarState::displayGeometryChanged);
}

void BarState::setDisplays(std::vector<ConnectedDisplay> displays) {
    assignChanged(this, displays_, std::move(displays), &BarState::displaysChanged);
}

void BarState::setSeparateSpaces(bool separate) {
    assignChanged(this, separateSpaces_, separate, &BarState::separateSpacesChanged);
}

void BarState::setDockLayout(std::optional<DockLayout> layout) {
    assignChanged(this, dockLayout_, std::move(layout), &BarState::dockLayoutChanged);
}

bool BarState::isRunning(const DockTile& tile) const {
    if (tile.kind != DockTile::Kind::app) return false;
    // A bundle identifier that is not in the running set does not settle the matter: the tile can
    // still match by path. A tile with neither identifier nor URL counts as not running.
    if (tile.bundleID && running_.contains(*tile.bundleID)) return true;
    if (!tile.url) return false;
    return runningPaths_.contains(tile.url->standardizedPath());
}

}  // namespace quorvel

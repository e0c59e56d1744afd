#include "app/bars/BarState.h"

namespace quorvel {

namespace {

// Stores `value` and tells `notify` only when it differs.
template <typename T, typename Signal>
void assign(BarState* state, T& stored, T value, Signal notify) {
    if (stored == value) return;
    stored = std::move(value);
    emit(state->*notify)();
}

}  // namespace

void BarState::setSide(DockPosition side) {
    assign(this, geometry_.side, side, &BarState::geometryChanged);
}

void BarState::setDockTileSize(double size) {
    assign(this, geometry_.dockTileSize, size, &BarState::geometryChanged);
}

void BarState::setAvailableLength(double length) {
    assign(this, geometry_.availableLength, length, &BarState::geometryChanged);
}

void BarState::setRunning(std::set<std::string> running) {
    assign(this, running_, std::move(running), &BarState::runningChanged);
}

void BarState::setRunningPaths(std::set<std::string> paths) {
    assign(this, runningPaths_, std::move(paths), &BarState::runningChanged);
}

void BarState::setRunningApps(std::vector<RunningApp> apps) {
    assign(this, runningApps_, std::move(apps), &BarState::runningChanged);
}

void BarState::setExpanded(std::set<Uuid> expanded) {
    assign(this, expanded_, std::move(expanded), &BarState::expandedChanged);
}

void BarState::setDragging(std::optional<Dragged> dragging) {
    assign(this, dragging_, std::move(dragging), &BarState::draggingChanged);
}

void BarState::setDisplayGeometry(std::map<Uuid, BarGeometry> geometry) {
    assign(this, displayGeometry_, std::move(geometry), &BarState::displayGeometryChanged);
}

void BarState::setDisplays(std::vector<ConnectedDisplay> displays) {
    assign(this, displays_, std::move(displays), &BarState::displaysChanged);
}

void BarState::setSeparateSpaces(bool separate) {
    assign(this, separateSpaces_, separate, &BarState::separateSpacesChanged);
}

void BarState::setDockLayout(std::optional<DockLayout> layout) {
    assign(this, dockLayout_, std::move(layout), &BarState::dockLayoutChanged);
}

bool BarState::isRunning(const DockTile& tile) const {
    if (tile.kind != DockTile::Kind::app) return false;
    if (tile.bundleID && running_.contains(*tile.bundleID)) return true;
    if (!tile.url) return false;
    return runningPaths_.contains(tile.url->standardizedPath());
}

}  // namespace quorvel

// The placement pass of BarController: where each panel goes, and whether it shows.
#include <cmath>

#include "app/bars/BarController.h"
#include "app/model/AppModel.h"
#include "core/bars/BarPlacement.h"
#include "core/bars/BarVisibility.h"
#include "platform/ScreenCoordinates.h"
#include "platform/ScreenSource.h"
#include "platform/WindowScanner.h"

namespace quorvel {

namespace {

// A screen the rules can work with: a finite frame of positive size.
bool usable(const ScreenArea& area) {
    const Rect& frame = area.frame;
    return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
           std::isfinite(frame.height) && frame.width > 0 && frame.height > 0;
}

Size sizeOf(const QSize& size) {
    return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}

}  // namespace

WindowScan BarController::scanWindows() const {
    return quorvel::scanWindows(services_.windows);
}

void BarController::show(BarPanel* panel) {
    if (panel->isVisible()) return;
    // A panel that maps is put on top of its layer, above the Dock; nothing to raise.
    panel->show();
    ++windowUpdates_;
}

void BarController::hide(BarPanel* panel) {
    if (!panel->isVisible()) return;
    panel->hide();
    ++windowUpdates_;
}

void BarController::setFrame(BarPanel* panel, const QRect& frame) {
    if (panel->geometry() == frame) return;
    panel->setGeometry(frame);
    panel->update();
    ++windowUpdates_;
}

void BarController::place() {
    if (order_.empty() && displayOrder_.empty()) return;
    const std::vector<ScreenInfo> screenList = services_.screens.screens();
    if (screenList.empty()) return;
    if (screenList.size() != state_.displays().size()) {
        // The screens changed before their notice arrived. Displays and panels are read from the
        // same list, so the pass that ends the synchronisation finds the counts equal; the guard
        // keeps a list that changes under us from looping.
        if (resyncing_) return;
        resyncing_ = true;
        refreshDisplays();
        sync();
        resyncing_ = false;
        return;
    }
    std::vector<ScreenArea> screens;
    for (const ScreenInfo& screen : screenList) screens.push_back(screen.area);
    if (!usable(screens.front())) return;
    const double mainHeight = screens.front().frame.height;
    const ScreenCoordinates coordinates = services_.screens.coordinates();

    const std::optional<DockLayout>& live = model_.current();
    const DockPosition intended = live ? live->position() : DockPosition::bottom;
    double preferenceTile = live ? live->tileSize() : 48;
    if (!std::isfinite(preferenceTile)) preferenceTile = 48;
    const std::optional<DockSpot> spot = BarPlacement::dockSpot(screens, intended, preferenceTile);
    if (!spot || spot->screenIndex < 0 || spot->screenIndex >= static_cast<int>(screens.size())) {
        return;
    }
    const ScreenArea& dockArea = screens[spot->screenIndex];
    if (!usable(dockArea)) return;

    const WindowScan windows = scanWindows();
    const bool fullScreen = BarVisibility::fullScreenApp(
        windows.windowBounds, BarPlacement::quartzRect(dockArea.frame, mainHeight));
    const bool dockShowing =
        BarVisibility::dockShowing(windows.dockWindowOnScreen, *spot, fullScreen);

    const double tile = BarPlacement::dockTileSize(*spot, preferenceTile);
    state_.setSide(spot->side);
    state_.setDockTileSize(tile);
    state_.setAvailableLength(BarPlacement::availableLength(spot->side, dockArea));

    double depth = BarPlacement::baseDepth(*spot, dockShowing);
    bool rowPlaced = false;
    const BarSettings& bars = model_.settings().bars;
    const std::optional<BarState::Dragged>& dragging = state_.dragging();

    for (const Uuid& id : order_) {
        BarPanel* shown = panel(id);
        if (!shown || !shown->content()) continue;
        const std::optional<BarRow> row = bars.row(id);
        if (!row) continue;
        const bool draggedFrom = dragging && dragging->rowID == id;
        if (!draggedFrom && !BarVisibility::shows(*row, dockShowing, fullScreen)) {
            hide(shown);
            continue;
        }
        const QSize size = shown->contentSize();
        const Rect frame = BarPlacement::frame(sizeOf(size), depth, spot->side, dockArea);
        setFrame(shown, ScreenCoordinates::rounded(coordinates.fromScreenSpace(frame)));
        show(shown);
        depth +=
            (spot->side == DockPosition::bottom ? size.height() : size.width()) + BarPlacement::gap;
        rowPlaced = true;
    }

    std::map<Uuid, BarGeometry> geometry = state_.displayGeometry();
    for (const Uuid& id : displayOrder_) {
        BarPanel* shown = panel(id);
        if (!shown) continue;
        const std::optional<DisplayBar> bar = bars.displayBar(id);
        const auto index = displayIndex_.find(id);
        if (!shown->content() || !bar || index == displayIndex_.end() || index->second < 0 ||
            index->second >= static_cast<int>(screens.size()) || !usable(screens[index->second])) {
            hide(shown);
            continue;
        }
        const int displayIndex = index->second;
        const ScreenArea& display = screens[displayIndex];
        if (BarVisibility::fullScreenApp(windows.windowBounds,
                                         BarPlacement::quartzRect(display.frame, mainHeight))) {
            hide(shown);
            continue;
        }
        geometry[id] =
            BarGeometry{bar->edge, tile, BarPlacement::availableLength(bar->edge, display)};
        const bool besideRows =
            bar->edge == spot->side && displayIndex == spot->screenIndex && rowPlaced;
        const Rect frame = BarPlacement::displayBarFrame(
            sizeOf(shown->contentSize()), *bar, displayIndex, display, spot,
            state_.separateSpaces(), tile, besideRows ? depth : 0);
        setFrame(shown, ScreenCoordinates::rounded(coordinates.fromScreenSpace(frame)));
        show(shown);
    }
    state_.setDisplayGeometry(std::move(geometry));
    emit placed();
}

}  // namespace quorvel

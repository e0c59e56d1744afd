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
    // An infinite width would pass the "> 0" test alone, so finiteness is tested too; a NaN or
    // zero size fails as well.
    const Rect& frame = area.frame;
    return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
           std::isfinite(frame.height) && frame.width > 0 && frame.height > 0;
}

Size sizeOf(const QSize& size) {
    return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}

}  // namespace

// The namespace qualifier is needed: inside the class the plain name finds this member, which
// takes no argument, and not the free function that does the scan.
WindowScan BarController::scanWindows() const {
    return quorvel::scanWindows(services_.windows);
}

void BarController::show(BarPanel* panel) {
    if (panel->isVisible()) return;
    // A panel that maps is put on top of its layer, above the Dock; nothing to raise.
    panel->show();
    // Counts real changes only: show(), hide() and setFrame() return early when the panel is
    // already as wanted, so a pass that alters nothing leaves the counter still.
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

// What one placement pass reads once and its parts share.
struct BarController::PlacementPass {
    // Kept in the order of the screen source's list. The Dock spot's screenIndex and the values of
    // displayIndex_ both index into it, so it must not be sorted or filtered.
    std::vector<ScreenArea> screens;
    // Height of the first screen in the list, handed to quartzRect() for whichever screen is being
    // converted.
    double mainHeight = 0;
    ScreenCoordinates coordinates;
    DockSpot spot;
    double tile = 0;
    WindowScan windows;
    bool fullScreen = false;
    bool dockShowing = false;
};

// The rows go first because a display bar on the Dock's edge has to clear them and needs their
// total depth. A pass that beginPass() gives up leaves the panels where they are and does not emit
// placed().
void BarController::place() {
    if (order_.empty() && displayOrder_.empty()) return;
    const std::optional<PlacementPass> pass = beginPass();
    if (!pass) return;
    const std::optional<double> rowsDepth = placeRows(*pass);
    placeDisplayBars(*pass, rowsDepth);
    emit placed();
}

// Gathers the shared readings and publishes the Dock's side, tile size and room to the state. The
// state is written only after the last check, so a pass given up for an unusable screen or Dock
// spot leaves that geometry unchanged.
std::optional<BarController::PlacementPass> BarController::beginPass() {
    const std::vector<ScreenInfo> screenList = services_.screens.screens();
    if (screenList.empty()) return std::nullopt;
    if (screenList.size() != state_.displays().size()) {
        // The screens changed before their notice arrived. Displays and panels are read from the
        // same list, so the pass that ends the synchronisation finds the counts equal; the guard
        // keeps a list that changes under us from looping.
        if (resyncing_) return std::nullopt;
        resyncing_ = true;
        refreshDisplays();
        sync();
        resyncing_ = false;
        return std::nullopt;
    }
    PlacementPass pass;
    for (const ScreenInfo& screen : screenList) pass.screens.push_back(screen.area);
    if (!usable(pass.screens.front())) return std::nullopt;
    pass.mainHeight = pass.screens.front().frame.height;
    pass.coordinates = services_.screens.coordinates();

    // With no live layout the pass assumes a Dock at the bottom with 48-point tiles; 48 also
    // replaces a tile size that is NaN or infinite.
    const std::optional<DockLayout>& live = model_.current();
    const DockPosition intended = live ? live->position() : DockPosition::bottom;
    double preferenceTile = live ? live->tileSize() : 48;
    if (!std::isfinite(preferenceTile)) preferenceTile = 48;
    const std::optional<DockSpot> spot =
        BarPlacement::dockSpot(pass.screens, intended, preferenceTile);
    // The index must be proved in range before it is used just below: with two screens only 0 and
    // 1 pass.
    if (!spot || spot->screenIndex < 0 ||
        spot->screenIndex >= static_cast<int>(pass.screens.size())) {
        return std::nullopt;
    }
    pass.spot = *spot;
    const ScreenArea& dockArea = pass.screens[spot->screenIndex];
    if (!usable(dockArea)) return std::nullopt;

    // The windows are scanned once per pass, so rows and display bars are judged by the same
    // snapshot. The full-screen result here concerns the Dock's screen only; placeDisplayBars()
    // repeats the test for a bar's own display.
    pass.windows = scanWindows();
    pass.fullScreen = BarVisibility::fullScreenApp(
        pass.windows.windowBounds, BarPlacement::quartzRect(dockArea.frame, pass.mainHeight));
    pass.dockShowing =
        BarVisibility::dockShowing(pass.windows.dockWindowOnScreen, *spot, pass.fullScreen);

    pass.tile = BarPlacement::dockTileSize(*spot, preferenceTile);
    // These setters signal at once, but BarRootView only queues a refresh in answer, so its
    // content is not rebuilt in the middle of the pass.
    state_.setSide(spot->side);
    state_.setDockTileSize(pass.tile);
    state_.setAvailableLength(BarPlacement::availableLength(spot->side, dockArea));
    return pass;
}

// Works in two steps: first it collects the rows to show with their sizes, then it positions them,
// since stacking needs the whole list of depths. Returns the depth at which something beyond the
// rows may begin, or nothing when no row shows.
std::optional<double> BarController::placeRows(const PlacementPass& pass) {
    const BarSettings& bars = model_.settings().bars;
    const std::optional<BarState::Dragged>& dragging = state_.dragging();
    const DockPosition side = pass.spot.side;
    // The three lists grow together, so one index means the same row in each. A hidden row enters
    // none of them and therefore leaves no hole in the stack.
    std::vector<BarPanel*> shownRows;
    std::vector<QSize> sizes;
    std::vector<double> depths;
    for (const Uuid& id : order_) {
        BarPanel* shown = panel(id);
        if (!shown || !shown->content()) continue;
        const std::optional<BarRow> row = bars.row(id);
        if (!row) continue;
        // The row a drag started on stays up even when the visibility rules would hide it, so its
        // panel does not vanish during the drag.
        const bool draggedFrom = dragging && dragging->rowID == id;
        if (!draggedFrom && !BarVisibility::shows(*row, pass.dockShowing, pass.fullScreen)) {
            hide(shown);
            continue;
        }
        // Measured once and used for both the stacking depth and the frame, so the two cannot
        // disagree.
        const QSize size = shown->contentSize();
        shownRows.push_back(shown);
        sizes.push_back(size);
        // Depth is the extent away from the Dock's edge: a 400 by 60 row at the bottom and a 60 by
        // 400 row at a side both have depth 60.
        depths.push_back(side == DockPosition::bottom ? size.height() : size.width());
    }
    if (shownRows.empty()) return std::nullopt;

    // The rows stack outwards from the Dock by the core's rule.
    const double base = BarPlacement::baseDepth(pass.spot, pass.dockShowing);
    const std::vector<double> offsets = BarPlacement::stackOffsets(depths, BarPlacement::gap);
    const ScreenArea& dockArea = pass.screens[pass.spot.screenIndex];
    for (std::size_t i = 0; i < shownRows.size(); ++i) {
        const Rect frame = BarPlacement::frame(sizeOf(sizes[i]), base + offsets[i], side, dockArea);
        // The frame is set before the panel is shown, so a hidden panel does not first appear at
        // its old place.
        setFrame(shownRows[i], ScreenCoordinates::rounded(pass.coordinates.fromScreenSpace(frame)));
        show(shownRows[i]);
    }
    // For a base of 80, a last offset of 70 and a last depth of 60, this gives 210 plus the gap.
    return base + offsets.back() + depths.back() + BarPlacement::gap;
}

void BarController::placeDisplayBars(const PlacementPass& pass, std::optional<double> rowsDepth) {
    const BarSettings& bars = model_.settings().bars;
    // Starts as a copy of the present map, so a bar hidden in this pass keeps its last geometry.
    // The copy is written back once after the loop, which gives at most one change signal however
    // many bars moved.
    std::map<Uuid, BarGeometry> geometry = state_.displayGeometry();
    for (const Uuid& id : displayOrder_) {
        BarPanel* shown = panel(id);
        if (!shown) continue;
        const std::optional<DisplayBar> bar = bars.displayBar(id);
        // The stored index may be absent, negative or beyond the present screens; such a bar is
        // hidden, because there is no screen to compute a frame from.
        const auto index = displayIndex_.find(id);
        if (!shown->content() || !bar || index == displayIndex_.end() || index->second < 0 ||
            index->second >= static_cast<int>(pass.screens.size()) ||
            !usable(pass.screens[index->second])) {
            hide(shown);
            continue;
        }
        const int displayIndex = index->second;
        const ScreenArea& display = pass.screens[displayIndex];
        // Tested per display, so an application filling one screen does not by itself hide the
        // bars on another.
        if (BarVisibility::fullScreenApp(
                pass.windows.windowBounds,
                BarPlacement::quartzRect(display.frame, pass.mainHeight))) {
            hide(shown);
            continue;
        }
        geometry[id] =
            BarGeometry{bar->edge, pass.tile, BarPlacement::availableLength(bar->edge, display)};
        // The rows' depth counts only for a bar on the Dock's own edge and screen while rows are
        // showing. With a depth of 210, such a bar is given 210 and others get 0.
        const bool besideRows = bar->edge == pass.spot.side &&
                                displayIndex == pass.spot.screenIndex && rowsDepth.has_value();
        const Rect frame = BarPlacement::displayBarFrame(
            sizeOf(shown->contentSize()), *bar, displayIndex, display, pass.spot,
            state_.separateSpaces(), pass.tile, besideRows ? *rowsDepth : 0);
        setFrame(shown, ScreenCoordinates::rounded(pass.coordinates.fromScreenSpace(frame)));
        show(shown);
    }
    state_.setDisplayGeometry(std::move(geometry));
}

}  // namespace quorvel

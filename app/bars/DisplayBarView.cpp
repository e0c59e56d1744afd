/*
 * Fills a display bar's strip from the Dock's mirrored layout or from a profile, as the bar's mode
 * says. Each refresh looks the bar up again, settles its geometry, then hands the strip one
 * complete set of inputs before showing it.
 */
#include "app/bars/DisplayBarView.h"

#include "app/bars/BarContent.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "core/bars/BarProfiles.h"
#include "core/bars/MirrorList.h"

namespace quorvel {

DisplayBarView::DisplayBarView(BarViewServices services, const Uuid& barID, QWidget* parent)
    : BarRootView(services, barID, parent) {
    setObjectName(QStringLiteral("DisplayBarView"));
    observeRunningApps();
    BarLauncher* launcher = &services_.launcher;
    content_->setMenu([launcher, barID] { return launcher->displayBarMenu(barID); });
    refresh();
}

void DisplayBarView::refresh() {
    const std::optional<DisplayBar> bar = services_.model.settings().bars.displayBar(id_);
    if (!bar || bar->mode == DisplayBarMode::none) {
        content_->hide();
        return;
    }
    const BarState& state = services_.state;
    // Until the state holds a placed geometry for this bar, the bar's own edge and the state's
    // tile size and available length stand in; a placed one replaces all three.
    BarGeometry geometry{bar->edge, state.dockTileSize(), state.availableLength()};
    if (auto placed = state.displayGeometry().find(id_); placed != state.displayGeometry().end())
        geometry = placed->second;

    BarContent::Inputs inputs{id_, std::nullopt, std::nullopt, bar->iconSize, geometry};
    if (bar->mode == DisplayBarMode::mirror) {
        inputs.mirror = MirrorList::layout(state.dockLayout(), state.runningApps());
    } else {
        inputs.profile = BarProfiles::displayProfile(services_.model.library(), *bar);
    }
    content_->setInputs(std::move(inputs));
    content_->show();
}

}  // namespace quorvel

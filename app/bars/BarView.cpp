/*
 * Switches one row's panel between its full strip and its handle. The constructor gives the strip
 * its menu and refreshes once; each refresh looks the row up again and decides from its settings
 * and the shared bar state which of the two widgets is visible.
 */
#include "app/bars/BarView.h"

#include <QVBoxLayout>

#include "app/bars/BarContent.h"
#include "app/bars/BarHandle.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "core/bars/BarProfiles.h"

namespace quorvel {

BarView::BarView(BarViewServices services, const Uuid& rowID, QWidget* parent)
    : BarRootView(services, rowID, parent), handle_(new BarHandle(false, this)) {
    setObjectName(QStringLiteral("BarView"));
    stack_->addWidget(handle_);
    BarLauncher* launcher = &services_.launcher;
    content_->setMenu([launcher, rowID] { return launcher->rowMenu(rowID); });
    refresh();
}

void BarView::refresh() {
    const std::optional<BarRow> row = services_.model.settings().bars.row(id_);
    if (!row) {
        content_->hide();
        handle_->hide();
        return;
    }
    const BarState& state = services_.state;
    // A drag that began in this row keeps its strip open, even when a hover-only row is no longer
    // expanded.
    const bool dragFromHere = state.dragging() && state.dragging()->rowID == id_;
    if (row->hoverOnly && !state.expanded().contains(id_) && !dragFromHere) {
        content_->hide();
        handle_->setVertical(state.side() != DockPosition::bottom);
        handle_->show();
        return;
    }
    handle_->hide();
    content_->setInputs({id_, BarProfiles::barProfile(services_.model.library(), *row),
                         std::nullopt, row->iconSize, state.geometry()});
    content_->show();
}

}  // namespace quorvel

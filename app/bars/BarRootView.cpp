/*
 * Builds the frame shared by the root views: a margin-free vertical stack with the bar's content
 * first. Change signals from the model and the state all lead to one coalesced refresh object,
 * which later calls the subclass's refresh().
 */
#include "app/bars/BarRootView.h"

#include <QVBoxLayout>

#include "app/bars/BarContent.h"
#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"

namespace quorvel {

BarRootView::BarRootView(BarViewServices services, const Uuid& id, QWidget* parent)
    : QWidget(parent),
      services_(services),
      id_(id),
      stack_(new QVBoxLayout(this)),
      content_(new BarContent(services, this)),
      refresh_(new CoalescedRefresh(this, [this] { refresh(); })) {
    setAttribute(Qt::WA_TranslucentBackground);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    // Holds the widget at the layout's size hint, so it grows and shrinks with its content and
    // cannot be resized by hand.
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    stack_->addWidget(content_);
    AppModel* model = &services_.model;
    BarState* state = &services_.state;
    connect(model, &AppModel::settingsChanged, refresh_, &CoalescedRefresh::request);
    connect(model, &AppModel::libraryChanged, refresh_, &CoalescedRefresh::request);
    // The four signals have the same signature, which is what lets one list and one connect()
    // serve them.
    for (auto signal : {&BarState::geometryChanged, &BarState::expandedChanged,
                        &BarState::draggingChanged, &BarState::displayGeometryChanged}) {
        connect(state, signal, refresh_, &CoalescedRefresh::request);
    }
}

bool BarRootView::refreshPending() const {
    return refresh_->pending();
}

// Kept apart from the constructor so that only a view that calls it is refreshed when apps start
// or quit or the Dock's layout changes.
void BarRootView::observeRunningApps() {
    connect(&services_.state, &BarState::runningChanged, refresh_, &CoalescedRefresh::request);
    connect(&services_.state, &BarState::dockLayoutChanged, refresh_, &CoalescedRefresh::request);
}

void BarRootView::requestRefresh() {
    refresh_->request();
}

}  // namespace quorvel

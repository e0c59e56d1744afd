/*
 * Feeds a widget's drag events to a TileDrop built anew for each one, and turns its answers into
 * accepted or ignored events. Enter is accepted on the profile and the kind of data alone, while
 * move and drop also need the TileDrop's consent. Nothing is remembered from one event to the next
 * here; what changes during a drag lives in BarState.
 */
#include "app/bars/TileDropTarget.h"

#include <QDropEvent>
#include <QEvent>
#include <QWidget>

#include "app/bars/TileDragData.h"

namespace quorvel {

namespace {

// The operation the drop proposes, or what the source offers when it does not allow that one.
void propose(QDropEvent* event, Qt::DropAction action) {
    // A source that allows only copying gets its own proposal here when a move is asked for.
    event->setDropAction(event->possibleActions().testFlag(action) ? action
                                                                   : event->proposedAction());
}

}  // namespace

TileDropTarget::TileDropTarget(QWidget* widget, Place place, AppModel& model, BarState& state,
                               TileDrop::Highlight highlight)
    : QObject(widget),
      place_(std::move(place)),
      model_(model),
      state_(state),
      highlight_(std::move(highlight)) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

TileDrop TileDropTarget::drop() const {
    return TileDrop(place_(), model_, state_, highlight_);
}

bool TileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent()) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
            // Enter and move events derive from QDropEvent, so all three handlers can take that
            // type; a leave event carries no drag data.
            enter(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragMove:
            move(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragLeave:
            drop().dropExited();
            return true;
        case QEvent::Drop:
            dropped(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
    }
}

void TileDropTarget::enter(QDropEvent* event) {
    const TileDrop::Target place = place_();
    if (!place.profileID || !TileDragData::carriesBarDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    // A drag that validateDrop refuses is still accepted below, only without the highlight.
    TileDrop(place, model_, state_, highlight_)
        .dropEntered(TileDragData::dropInfo(*event->mimeData()));
    event->accept();
}

void TileDropTarget::move(QDropEvent* event) {
    const TileDrop target = drop();
    if (!TileDragData::carriesBarDrop(*event->mimeData()) ||
        !target.validateDrop(TileDragData::dropInfo(*event->mimeData()))) {
        event->ignore();
        return;
    }
    propose(event, target.dropUpdated());
    event->accept();
}

void TileDropTarget::dropped(QDropEvent* event) {
    TileDrop target = drop();
    // Read before the drop is performed: performing a tile drag clears the dragged tile, after
    // which dropUpdated would answer copy instead of move.
    const Qt::DropAction action = target.dropUpdated();
    if (!TileDragData::carriesBarDrop(*event->mimeData()) ||
        !target.performDrop(TileDragData::dropInfo(*event->mimeData()))) {
        event->ignore();
        return;
    }
    propose(event, action);
    event->accept();
}

}  // namespace quorvel

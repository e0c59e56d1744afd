/*
 * Turns a press and a long enough move on a tile into a drag. The event filter remembers where the
 * left button went down, and startDrag publishes the dragged tile in BarState, runs the drag and
 * clears it again. TileDrop reads that state, not the drag's data, to know what is being moved.
 * The attach functions supply callbacks that read the tile or bar when called, since a tile can
 * later show something else.
 */
#include "app/bars/TileDragging.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "app/bars/BarContent.h"
#include "app/bars/BarDropOutline.h"
#include "app/bars/BarTile.h"
#include "app/bars/BarViewServices.h"
#include "app/bars/TileDragData.h"
#include "app/bars/TileDropTarget.h"

namespace quorvel {

TileDragging::TileDragging(QWidget* tile, Dragged dragged, BarState& state, Exec exec)
    : QObject(tile), dragged_(std::move(dragged)), state_(state), exec_(std::move(exec)) {
    if (!exec_) exec_ = [](QDrag& drag) { return drag.exec(Qt::MoveAction); };
    tile->installEventFilter(this);
}

void TileDragging::attach(BarContent* bar, const BarViewServices& services) {
    auto* outline = new BarDropOutline(bar, services.model, services.state);
    new TileDropTarget(
        bar,
        [bar] {
            // Without index and section the drop goes to the end: of the dragged tile's section,
            // or of each file's own.
            return TileDrop::Target{std::nullopt, std::nullopt, bar->profileID()};
        },
        services.model, services.state, {}, outline);
}

void TileDragging::attach(BarContent* bar, BarTile* tile, const BarViewServices& services,
                          Exec exec) {
    new TileDragging(
        tile,
        [tile]() -> std::optional<BarState::Dragged> {
            const BarTile::Inputs& shown = tile->inputs();
            // None here makes startDrag give up before it touches the shared state.
            if (!shown.profileID || tile->isSpacer()) return std::nullopt;
            return BarState::Dragged{shown.rowID, *shown.profileID, shown.section,
                                     static_cast<int>(shown.tile.index)};
        },
        services.state, std::move(exec));
    new TileDropTarget(
        tile,
        [tile] {
            const BarTile::Inputs& shown = tile->inputs();
            return TileDrop::Target{shown.tile.index, shown.section, shown.profileID};
        },
        services.model, services.state, [tile](bool on) { tile->setTargeted(on); },
        bar->findChild<BarDropOutline*>(QString(), Qt::FindDirectChildrenOnly));
}

bool TileDragging::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent()) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) pressedAt_ = mouse->position().toPoint();
            return false;
        }
        case QEvent::MouseButtonRelease:
            pressedAt_.reset();
            return false;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!pressedAt_ || !mouse->buttons().testFlag(Qt::LeftButton)) return false;
            // Horizontal and vertical distance are added: with a drag distance of 10, 6 across and
            // 5 down make 11 and start the drag, while 5 and 4 do not.
            if ((mouse->position().toPoint() - *pressedAt_).manhattanLength() <
                QApplication::startDragDistance()) {
                return false;
            }
            startDrag(static_cast<QWidget*>(watched));
            return true;
        }
        default:
            return false;
    }
}

void TileDragging::startDrag(QWidget* tile) {
    const QPoint hotSpot = *pressedAt_;
    // Cleared first, so moves that arrive later cannot start a second drag without a new press.
    pressedAt_.reset();
    const std::optional<BarState::Dragged> dragged = dragged_();
    if (!dragged) return;
    // The picture is taken before the tile fades as the dragged one.
    const QPixmap picture = tile->grab();
    // TileDrop clears this as soon as it performs the drop of a tile; after a cancelled drag it
    // stays set until the reset below.
    state_.setDragging(dragged);

    // The drag runs its own event loop, in which the bars may be rebuilt: from here on only
    // what is guarded or owned by this frame is touched, and the drag belongs to the state,
    // which outlives every tile.
    BarState& state = state_;
    // Copied because this object is the tile's child and dies with it if the bar is rebuilt during
    // the drag.
    const Exec exec = exec_;
    QPointer<QWidget> guard(tile);
    QPointer<QDrag> drag(new QDrag(&state));
    drag->setMimeData(TileDragData::tileItemProvider());
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
    state.setDragSessionOpen(true);
    exec(*drag);
    state.setDragSessionOpen(false);

    // Wherever it ended, the drag is over; the tile did not see the button come up.
    state.setDragging(std::nullopt);
    if (drag) drag->deleteLater();
    if (auto* button = qobject_cast<QAbstractButton*>(guard.data())) button->setDown(false);
}

}  // namespace quorvel

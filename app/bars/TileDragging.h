#pragma once

#include <QObject>
#include <QPoint>
#include <Qt>
#include <functional>
#include <optional>

#include "app/bars/BarState.h"

class QDrag;
class QWidget;

namespace quorvel {

class BarContent;
class BarTile;
struct BarViewServices;

// Makes a tile of a row or display bar draggable: pressing it and moving the pointer past the
// platform's drag distance starts a drag that carries nothing but names the tile in
// BarState::dragging until the drag ends. A click that does not move stays the tile's own.
class TileDragging : public QObject {
    Q_OBJECT

public:
    // The tile a drag of the widget would move now; none: the widget cannot be dragged (a tile
    // of a mirroring bar or of a bar without profile).
    using Dragged = std::function<std::optional<BarState::Dragged>()>;
    // Runs the drag and returns what the drop did; QDrag::exec for a move by default.
    using Exec = std::function<Qt::DropAction(QDrag&)>;

    // Installs itself on `tile`, which becomes its parent.
    TileDragging(QWidget* tile, Dragged dragged, BarState& state, Exec exec = {});

    // Makes a bar's tile draggable (a tile of a profile that is no spacer) and a drop target
    // before itself, for whatever tile it shows at the time.
    static void attach(BarTile* tile, const BarViewServices& services, Exec exec = {});
    // Makes the whole bar the drop target of its end, highlighted by its outline.
    static void attach(BarContent* bar, const BarViewServices& services);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag(QWidget* tile);

    Dragged dragged_;
    BarState& state_;
    Exec exec_;
    std::optional<QPoint> pressedAt_;
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <functional>

#include "app/bars/TileDrop.h"

class QDropEvent;
class QWidget;

namespace quorvel {

class AppModel;
class BarState;

// Makes a widget of a row or display bar a drop target: the drag events that reach it go to a
// TileDrop for where the widget stands now (tiles are reused for other tiles, so the place is
// asked for at each event). A target of a bar that shows a profile holds every drag it can take
// from the moment it enters, and refuses the ones it must refuse while they move and when they
// drop: a drag it let go would pass to the widget around it, and a tile dragged onto a tile of
// the other section would land at the bar's end. A target without a profile lets every drag go.
class TileDropTarget : public QObject {
    Q_OBJECT

public:
    using Place = std::function<TileDrop::Target()>;

    // Installs itself on `widget`, which becomes its parent and accepts drops.
    TileDropTarget(QWidget* widget, Place place, AppModel& model, BarState& state,
                   TileDrop::Highlight highlight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TileDrop drop() const;
    void enter(QDropEvent* event);
    void move(QDropEvent* event);
    void dropped(QDropEvent* event);

    Place place_;
    AppModel& model_;
    BarState& state_;
    TileDrop::Highlight highlight_;
};

}  // namespace quorvel

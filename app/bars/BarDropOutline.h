#pragma once

#include <QObject>

#include "app/bars/TileDrop.h"

namespace quorvel {

class AppModel;
class BarContent;
class BarState;

// The outline of a bar while a drag is over it: on from the moment a drag that the bar's end
// would take enters the bar, whether over a gap or one of its tiles, until the drag leaves the
// bar or drops. Moving from a gap onto a tile leaves one target and enters the next within the
// same event; the outline is turned off only when no target of the bar took the drag back by
// the time the event loop runs again, so it does not flicker at every tile.
class BarDropOutline : public QObject {
    Q_OBJECT

public:
    BarDropOutline(BarContent* bar, AppModel& model, BarState& state);

    // A drag entered the bar or one of its tiles.
    void entered(const TileDrop::Info& info);
    // It left the bar or one of its tiles.
    void left();
    // It dropped anywhere on the bar.
    void dropped();

private:
    void settle();

    BarContent* bar_;
    AppModel& model_;
    BarState& state_;
    bool over_ = false;
    bool settling_ = false;
};

}  // namespace quorvel

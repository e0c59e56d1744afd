#pragma once

#include <QObject>
#include <optional>

#include "core/dock/DockPosition.h"

namespace quorvel {

// The strip of the primary screen that the Dock reserves.
struct DockReservation {
    DockPosition edge = DockPosition::bottom;
    double thickness = 0;  // points from the screen's edge
    bool operator==(const DockReservation&) const = default;
};

// Where the Dock is. `changed` fires when the reserved strip changes; reading never emits it.
class DockPlace : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // None when the Dock reserves nothing (it hides itself).
    virtual std::optional<DockReservation> reservation() const = 0;

signals:
    void changed();
};

}  // namespace quorvel

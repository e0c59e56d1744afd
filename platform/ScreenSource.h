#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "core/bars/ScreenArea.h"
#include "platform/ScreenCoordinates.h"

namespace quorvel {

// One screen as the display reader needs it.
struct ScreenInfo {
    QString name;
    // The monitor's identity from its EDID; empty when unknown (virtual screens).
    QString manufacturer;
    QString model;
    QString serialNumber;
    // Physical size in millimetres; 0 when unknown.
    double widthMm = 0;
    double heightMm = 0;
    // Frame and visible frame in screen space (origin at the bottom-left of the primary screen,
    // y up). The visible frame leaves out only the Dock's reserved strip, never a desktop panel.
    ScreenArea area;
    bool operator==(const ScreenInfo&) const = default;
};

// The connected screens, primary first. `changed` fires when a screen is added or removed, the
// primary screen changes, a geometry changes or the Dock's reserved strip changes; reading the
// list never emits it, so a reader that re-reads on a mismatch cannot loop.
class ScreenSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::vector<ScreenInfo> screens() const = 0;
    // The converter between Qt's global coordinates and the screen space of this list.
    virtual ScreenCoordinates coordinates() const = 0;
    // Displays never have Spaces of their own here.
    virtual bool separateSpaces() const { return false; }

signals:
    void changed();
};

}  // namespace quorvel

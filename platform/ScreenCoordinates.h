#pragma once

#include <QRect>
#include <QRectF>

#include "core/bars/Rect.h"

namespace quorvel {

// The one converter between Qt's global coordinates (top-left of the virtual desktop, y down;
// the primary screen is not always at 0,0) and the two spaces the placement rules work in:
//   screen space:        origin at the bottom-left of the primary screen, y up;
//   window-server space: origin at the top-left of the primary screen, y down.
// Everything is in points; X11 pixels become points through the device pixel ratio.
class ScreenCoordinates {
public:
    ScreenCoordinates() = default;
    // `primary` is the primary screen's geometry in Qt's global coordinates.
    explicit ScreenCoordinates(const QRect& primary, double devicePixelRatio = 1.0);
    // The primary screen of the running application (an empty one when there is none).
    static ScreenCoordinates current();

    const QRect& primary() const { return primary_; }

    Rect toScreenSpace(const QRectF& global) const;
    QRectF fromScreenSpace(const Rect& rect) const;
    Rect toWindowServer(const QRectF& global) const;
    QRectF fromWindowServer(const Rect& rect) const;
    // X11 root-window pixels to Qt's global coordinates.
    QRectF fromPixels(const QRect& pixels) const;

    // A frame the window system can take: the origin and size rounded to whole points, halves
    // away from zero, and the size at least 1 by 1.
    static QRect rounded(const QRectF& rect);

private:
    QRect primary_;
    double ratio_ = 1.0;
};

}  // namespace quorvel

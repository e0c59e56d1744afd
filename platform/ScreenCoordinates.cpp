/*
 * Shifts rectangles to the primary screen's origin, and for screen space also flips y about that
 * screen's bottom edge. The paired conversions read the same stored geometry, so each undoes the
 * other. The geometry is a snapshot: a converter made before the screens change keeps the old
 * numbers.
 */
#include "platform/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quorvel {

ScreenCoordinates::ScreenCoordinates(const QRect& primary, double devicePixelRatio)
    : primary_(primary),
      ratio_(std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0) {}

ScreenCoordinates ScreenCoordinates::current() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return ScreenCoordinates(screen->geometry(), screen->devicePixelRatio());
}

Rect ScreenCoordinates::toScreenSpace(const QRectF& global) const {
    // With a 1920x1080 primary screen at (100, 50), bottom is 1130, so a global rect at (200, 100)
    // sized 300x40 gets x 100 and y 1130 - 140 = 990.
    const double bottom = primary_.y() + primary_.height();
    return {global.x() - primary_.x(), bottom - (global.y() + global.height()), global.width(),
            global.height()};
}

QRectF ScreenCoordinates::fromScreenSpace(const Rect& rect) const {
    const double bottom = primary_.y() + primary_.height();
    return {rect.x + primary_.x(), bottom - rect.maxY(), rect.width, rect.height};
}

Rect ScreenCoordinates::toWindowServer(const QRectF& global) const {
    return {global.x() - primary_.x(), global.y() - primary_.y(), global.width(), global.height()};
}

QRectF ScreenCoordinates::fromWindowServer(const Rect& rect) const {
    return {rect.x + primary_.x(), rect.y + primary_.y(), rect.width, rect.height};
}

QRectF ScreenCoordinates::fromPixels(const QRect& pixels) const {
    return {pixels.x() / ratio_, pixels.y() / ratio_, pixels.width() / ratio_,
            pixels.height() / ratio_};
}

QRect ScreenCoordinates::rounded(const QRectF& rect) {
    auto whole = [](double value) {
        // NaN and infinity become 0, and the clamp comes before the cast, because casting a double
        // outside int's range is undefined.
        if (!std::isfinite(value)) return 0;
        return static_cast<int>(std::clamp(std::round(value), -1.0e6, 1.0e6));
    };
    return QRect(whole(rect.x()), whole(rect.y()), std::max(1, whole(rect.width())),
                 std::max(1, whole(rect.height())));
}

}  // namespace quorvel

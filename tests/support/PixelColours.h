#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace quorvel::test::PixelColours {

// True when each channel of `a` is within `tolerance` of that of `b`.
bool near(QColor a, QColor b, int tolerance);
// The pixels of `image` inside `rect` within `tolerance` of `colour`.
int countNear(const QImage& image, const QRect& rect, QColor colour, int tolerance = 40);

}  // namespace quorvel::test::PixelColours

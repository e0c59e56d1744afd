/*
 * Compares colours by red, green and blue, leaving out alpha, and counts the matches in part of an
 * image.
 */
#include "tests/support/PixelColours.h"

#include <cstdlib>

namespace quorvel::test::PixelColours {

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& rect, QColor colour, int tolerance) {
    int count = 0;
    // Keeps pixelColor() within the image; with no overlap the rectangle is empty, its bottom
    // above its top, and the count stays 0.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (near(image.pixelColor(x, y), colour, tolerance)) ++count;
        }
    }
    return count;
}

}  // namespace quorvel::test::PixelColours

/*
 * Works out fonts from the application font and colours from the palette passed in, afresh on each
 * call, so a later call follows a changed theme. The problem colour is the exception, being fixed.
 */
#include "app/views/ViewStyle.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace quorvel::ViewStyle {

namespace {

QColor faded(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

}  // namespace

QFont scaled(qreal factor) {
    constexpr int leastPixels = 8;
    QFont font = QApplication::font();
    // A QFont is sized in points or in pixels, and the unused measure reads -1.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else if (font.pixelSize() > 0) {
        const int pixels = qRound(font.pixelSize() * factor);
        // A 9-pixel font at 0.85 rounds to 8 and stays; an 8-pixel one would become 7 and is held
        // at 8.
        font.setPixelSize(factor <= 1 ? std::max(leastPixels, pixels) : pixels);
    }
    return font;
}

QFont headlineFont() {
    QFont font = scaled(1.0);
    font.setWeight(QFont::Bold);
    return font;
}

QFont calloutFont() {
    return scaled(0.93);
}

QFont captionFont() {
    return scaled(0.85);
}

QColor primary(const QPalette& palette, qreal opacity) {
    return faded(palette.color(QPalette::WindowText), opacity);
}

QColor secondary(const QPalette& palette, qreal opacity) {
    // The two fades multiply: opacity 0.5 gives 0.275.
    return faded(palette.color(QPalette::WindowText), 0.55 * opacity);
}

QColor accent(const QPalette& palette, qreal opacity) {
    return faded(palette.color(QPalette::Highlight), opacity);
}

QColor problem() {
    return QColor(0xd7, 0x26, 0x1e);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Labels, text fields and buttons read different roles, so three are set.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

}  // namespace quorvel::ViewStyle

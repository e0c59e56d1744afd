/*
 * Paints a fixed-size tile: a rounded square with a vertical gradient, and over it the named
 * symbol, recoloured white and centred. Each paint fetches the symbol again from the stored name,
 * so its size follows the current device pixel ratio.
 */
#include "more-apps/MoreAppsTile.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/SymbolIcons.h"

namespace quorvel {

MoreAppsTile::MoreAppsTile(QString symbolName, QColor color, QWidget* parent)
    : QWidget(parent), symbolName_(std::move(symbolName)), color_(std::move(color)) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MoreAppsTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    // Lighter at the top, the colour itself at the bottom.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, color_.lighter(118));
    gradient.setColorAt(1, color_);
    QPainterPath shape;
    shape.addRoundedRect(square, cornerRadius, cornerRadius);
    painter.fillPath(shape, gradient);

    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(symbolSize * ratio), qRound(symbolSize * ratio));
    QPixmap symbol = SymbolIcons::icon(symbolName_).pixmap(pixels);
    symbol.setDevicePixelRatio(ratio);
    {
        // Whatever colours the theme drew, the symbol shows white.
        QPainter whiten(&symbol);
        whiten.setCompositionMode(QPainter::CompositionMode_SourceIn);
        whiten.fillRect(symbol.rect(), Qt::white);
    }
    const QRectF target((side - symbolSize) / 2.0, (side - symbolSize) / 2.0, symbolSize,
                        symbolSize);
    // The target leaves (36 - 18) / 2 = 9 logical pixels on each side. The source is the whole
    // pixmap in its own pixels, so it is scaled to fit whatever size the icon returned.
    painter.drawPixmap(target, symbol, QRectF(symbol.rect()));
}

}  // namespace quorvel

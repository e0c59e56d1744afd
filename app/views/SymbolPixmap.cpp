/*
 * Renders an icon into a transparent square pixmap, centred with its proportions kept, then
 * recolours it through its alpha if asked.
 */
#include "app/views/SymbolPixmap.h"

#include <QPainter>

namespace quorvel::SymbolPixmap {

QPixmap draw(const QIcon& icon, int size, qreal devicePixelRatio, std::optional<QColor> tint) {
    // Size 16 at ratio 1.25 gives 20 device pixels; the floor of 1 avoids a null pixmap.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QPixmap source = icon.pixmap(QSize(pixels, pixels));
    if (!source.isNull() && (source.width() < pixels && source.height() < pixels)) {
        source = source.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!source.isNull()) {
            QRect place(QPoint(0, 0), source.size().scaled(pixels, pixels, Qt::KeepAspectRatio));
            place.moveCenter(result.rect().center());
            painter.drawPixmap(place, source);
        }
        if (tint) {
            // SourceIn keeps the alpha already painted and replaces the colour, so transparent
            // parts stay transparent.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(result.rect(), *tint);
        }
    }
    // Set after painting, because the code above measures in device pixels.
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

}  // namespace quorvel::SymbolPixmap

/*
 * Decides once, in the constructor, what a Dock tile shows, and from then on paints that choice.
 * The content kind, the symbol and the image are settled together there, so painting does no icon
 * lookup for the file and a widget keeps its picture even if the file goes away later.
 */
#include "app/views/TileIcon.h"

#include <QPainter>
#include <QPainterPath>

#include "app/views/TileIcons.h"
#include "app/views/ViewStyle.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

constexpr qreal cornerFactor = 0.22;

// The square is widened to whole coordinates: a side of 12.8 centred at 16 spans 9.6 to 22.4 and
// is painted from 9 to 23.
void drawSymbol(QPainter& painter, const QRectF& bounds, const QString& symbol, qreal side) {
    QRectF square(0, 0, side, side);
    square.moveCenter(bounds.center());
    SymbolIcons::icon(symbol).paint(&painter, square.toAlignedRect());
}

}  // namespace

// A size that is zero, negative or NaN becomes 1, so there is always a square to draw in.
TileIcon::TileIcon(DockTile tile, qreal size, bool missing, QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)), size_(size > 0 ? size : 1) {
    // Rounded up so that a fractional size fits: 32.5 gives a widget of 33, and painting centres
    // the 32.5 square in it.
    const int side = qCeil(size_);
    setFixedSize(side, side);
    setAccessibleName(QString::fromStdString(tile_.label));
    if (missing) {
        content_ = Content::missing;
        symbol_ = QStringLiteral("questionmark");
        return;
    }
    if (TileIcons* icons = TileIcons::installed()) {
        if (std::optional<QIcon> found = icons->icon(tile_)) image_ = *found;
    }
    // A lookup can succeed and still hand back a null icon; that counts as having none.
    if (!image_.isNull()) {
        content_ = Content::image;
        return;
    }
    content_ = Content::placeholder;
    symbol_ =
        tile_.kind == DockTile::Kind::url ? QStringLiteral("globe") : QStringLiteral("app.dashed");
}

QSize TileIcon::sizeHint() const {
    return {qCeil(size_), qCeil(size_)};
}

void TileIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF bounds(0, 0, size_, size_);
    bounds.moveCenter(QRectF(rect()).center());
    const qreal radius = cornerFactor * size_;

    switch (content_) {
        case Content::missing: {
            // The border lies inside the bounds.
            constexpr qreal lineWidth = 1.5;
            QPen pen(ViewStyle::secondary(palette()), lineWidth, Qt::CustomDashLine, Qt::FlatCap,
                     Qt::MiterJoin);
            pen.setMiterLimit(10);
            // Qt measures dashes in line widths.
            pen.setDashPattern({4 / lineWidth, 3 / lineWidth});
            pen.setDashOffset(0);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A stroke is centred on its path, so the path moves in by half the line, 0.75. The
            // radius shrinks equally to keep the outer corner: at size 50 it goes from 11 to
            // 10.25.
            const qreal inset = lineWidth / 2;
            painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius - inset,
                                    radius - inset);
            drawSymbol(painter, bounds, symbol_, 0.4 * size_);
            break;
        }
        case Content::image: {
            const qreal ratio = devicePixelRatioF();
            // Asks for device pixels, 48 for size 32 at ratio 1.5; the whole pixmap that comes
            // back is then fitted to the bounds.
            const QSize pixels(qCeil(size_ * ratio), qCeil(size_ * ratio));
            QPixmap pixmap = image_.pixmap(pixels);
            painter.drawPixmap(bounds, pixmap, QRectF(pixmap.rect()));
            break;
        }
        case Content::placeholder: {
            painter.setPen(Qt::NoPen);
            QColor fill = ViewStyle::secondary(palette());
            // Replaces the alpha that secondary() gave rather than multiplying it.
            fill.setAlphaF(0.18f);
            painter.setBrush(fill);
            painter.drawRoundedRect(bounds, radius, radius);
            drawSymbol(painter, bounds, symbol_, 0.45 * size_);
            break;
        }
    }
}

}  // namespace quorvel

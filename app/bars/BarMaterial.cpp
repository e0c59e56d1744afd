#include "app/bars/BarMaterial.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace quorvel::BarMaterial {

namespace {

constexpr float materialOpacity = 0.86f;

}  // namespace

QPainterPath shape(const QRectF& rect, std::optional<qreal> radius) {
    const qreal corner = radius.value_or(std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    return path;
}

void draw(QPainter& painter, const QPalette& palette, const QRectF& rect,
          std::optional<qreal> radius, const QColor& line, qreal lineWidth) {
    QColor material = palette.color(QPalette::Window);
    material.setAlphaF(materialOpacity);
    painter.fillPath(shape(rect, radius), material);
    const qreal inset = lineWidth / 2;
    const std::optional<qreal> innerRadius =
        radius ? std::optional<qreal>(std::max<qreal>(*radius - inset, 0)) : std::nullopt;
    // A cosmetic pen of the same width in device pixels: the general stroker costs more than the
    // rest of a long bar's painting together.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    QPen pen(line, lineWidth * ratio);
    pen.setCosmetic(true);
    painter.strokePath(shape(rect.adjusted(inset, inset, -inset, -inset), innerRadius), pen);
}

}  // namespace quorvel::BarMaterial

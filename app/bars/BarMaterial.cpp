#include "app/bars/BarMaterial.h"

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
    painter.strokePath(shape(rect.adjusted(inset, inset, -inset, -inset), innerRadius),
                       QPen(line, lineWidth));
}

}  // namespace quorvel::BarMaterial

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <optional>

class QPainter;
class QPalette;

namespace quorvel {

// The look the bars' strips and handles share: a translucent fill of the window colour with a
// thin outline just inside its border.
namespace BarMaterial {

// A rounded rectangle; a radius of none makes a capsule (half the shorter side).
QPainterPath shape(const QRectF& rect, std::optional<qreal> radius = std::nullopt);
// Fills `rect` with the material and strokes its outline `lineWidth` wide, inside the border.
void draw(QPainter& painter, const QPalette& palette, const QRectF& rect,
          std::optional<qreal> radius, const QColor& line, qreal lineWidth);

}  // namespace BarMaterial

}  // namespace quorvel

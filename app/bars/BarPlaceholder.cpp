/*
 * Paints a rounded strip in the palette's window colour at alpha 220 of 255 and reports a settable
 * size as its size hint.
 */
#include "app/bars/BarPlaceholder.h"

#include <QPainter>

namespace quorvel {

BarPlaceholder::BarPlaceholder(QSize hint, QWidget* parent) : QWidget(parent), hint_(hint) {
    setObjectName(QStringLiteral("BarPlaceholder"));
}

void BarPlaceholder::setHint(QSize hint) {
    if (hint == hint_) return;
    hint_ = hint;
    // Tells a parent layout that sizeHint() has changed; without it the layout would keep the old
    // size.
    updateGeometry();
}

void BarPlaceholder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlpha(220);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

}  // namespace quorvel

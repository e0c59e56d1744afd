/*
 * Draws a ring of spokes with the strongest one moving round while the widget is shown. The timer
 * advances step_ and asks for a repaint, paintEvent() derives each spoke's shade from step_, and
 * the show and hide events start and stop the timer.
 */
#include "app/views/BusySpinner.h"

#include <QPainter>

#include "app/model/ModelText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int spokes = 8;
}

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setAccessibleName(ModelText::localized("In progress"));
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    const qreal outer = std::min(width(), height()) / 2.0 - 1;
    for (int i = 0; i < spokes; ++i) {
        // Steps since spoke i was the leading one; adding spokes keeps the remainder from going
        // negative. With step_ at 2, spoke 1 has age 1 and gets 0.9, while spoke 3 has age 7 and
        // gets 0.3.
        const int age = (step_ - i + spokes) % spokes;
        painter.setPen(QPen(ViewStyle::secondary(palette(), 1.0 - age * 0.1), 1.6, Qt::SolidLine,
                            Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 / spokes * i);
        painter.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer));
        painter.restore();
    }
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

}  // namespace quorvel

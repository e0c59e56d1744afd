/*
 * Sizes and paints the small capsule of a closed row. One length and one thickness, built from the
 * capsule and its paddings, feed sizeHint() and through it the fixed size. The orientation flag
 * swaps which of them is the width, so a change of orientation has to set the fixed size again.
 */
#include "app/bars/BarHandle.h"

#include <QPainter>

#include "app/bars/BarMaterial.h"
#include "app/model/ModelText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

constexpr int outerPadding = 3;
constexpr qreal capsuleLength = 44;
constexpr qreal capsuleThickness = 5;
constexpr int alongPadding = 6;   // at the capsule's ends
constexpr int acrossPadding = 5;  // beside it
// 56 × 15 inside, 62 × 21 with the outer padding.
constexpr int innerLength = static_cast<int>(capsuleLength) + 2 * alongPadding;
constexpr int innerThickness = static_cast<int>(capsuleThickness) + 2 * acrossPadding;

}  // namespace

BarHandle::BarHandle(bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical) {
    setObjectName(QStringLiteral("BarHandle"));
    setAccessibleName(ModelText::localized("Quorvel row"));
    setAccessibleDescription(ModelText::localized("Rest the pointer here to open the row."));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void BarHandle::setVertical(bool vertical) {
    if (vertical == vertical_) return;
    vertical_ = vertical;
    // The fixed size still has the old orientation: 62 × 21 becomes 21 × 62.
    setFixedSize(sizeHint());
    update();
}

QSize BarHandle::sizeHint() const {
    const int length = innerLength + 2 * outerPadding;
    const int thickness = innerThickness + 2 * outerPadding;
    return vertical_ ? QSize(thickness, length) : QSize(length, thickness);
}

void BarHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner =
        QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    // No radius means half the shorter side, so the 56 × 15 rectangle gets corners of 7.5.
    BarMaterial::draw(painter, palette(), inner, std::nullopt, ViewStyle::primary(palette(), 0.15),
                      1);

    QRectF bar = vertical_ ? QRectF(0, 0, capsuleThickness, capsuleLength)
                           : QRectF(0, 0, capsuleLength, capsuleThickness);
    // The rectangle was built at the origin and only its size matters until here.
    bar.moveCenter(inner.center());
    painter.fillPath(BarMaterial::shape(bar), ViewStyle::primary(palette(), 0.45));
}

}  // namespace quorvel

/*
 * Gives vertical scroll bars a slim rounded thumb without arrow buttons and leaves other controls
 * to the base style. thumbRect works out the thumb from the bar's range, page and position; both
 * subControlRect, which Qt asks where a press landed, and drawComplexControl use it, so the thumb
 * reacts where it is painted.
 */
#include "app/panel/PanelScrollStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int extent = 10;
constexpr int thumbWidth = 6;
constexpr int shortestThumb = 24;

// Null for another control, a horizontal bar or a missing option; callers then pass the call on to
// the base style.
const QStyleOptionSlider* verticalBar(QStyle::ComplexControl control,
                                      const QStyleOptionComplex* option) {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    return control == QStyle::CC_ScrollBar && bar && bar->orientation == Qt::Vertical ? bar
                                                                                      : nullptr;
}

// The thumb's length shows how much of the whole is in sight; its place, the bar's value.
QRect thumbRect(const QStyleOptionSlider& bar) {
    const int length = bar.rect.height();
    // In 64 bits, as the difference of two int limits, and the product below, can exceed an int.
    const qint64 range = static_cast<qint64>(bar.maximum) - bar.minimum;
    int thumb = length;
    if (range > 0) {
        // A bar 300 pixels long with range 0 to 700 and page 300 gets a thumb of 300 * 300 / 1000
        // = 90.
        const qint64 shown = length * static_cast<qint64>(bar.pageStep) / (range + bar.pageStep);
        // A very long list would shrink the thumb to nothing, so it keeps 24 pixels. On a bar
        // shorter than that the lower limit is the bar's length, because clamp needs its limits in
        // order.
        thumb =
            static_cast<int>(std::clamp<qint64>(shown, std::min(shortestThumb, length), length));
    }
    // The thumb travels only over the length it does not cover: at position 350 of 700 in the
    // example it starts at 105 of 210.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - thumb, bar.upsideDown);
    return {bar.rect.left(), bar.rect.top() + start, bar.rect.width(), thumb};
}
}  // namespace

PanelScrollStyle::PanelScrollStyle(QObject* parent) {
    // Setting a style on a widget does not hand over ownership, so the parent is what deletes this
    // one.
    setParent(parent);
}

int PanelScrollStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                  const QWidget* widget) const {
    // Not limited to vertical bars, unlike the geometry and the drawing below.
    if (metric == PM_ScrollBarExtent) return extent;
    if (metric == PM_ScrollBarSliderMin) return shortestThumb;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect PanelScrollStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl part, const QWidget* widget) const {
    const QStyleOptionSlider* bar = verticalBar(control, option);
    if (!bar) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect all = bar->rect;
    const QRect thumb = thumbRect(*bar);
    switch (part) {
        case SC_ScrollBarSlider:
            return thumb;
        case SC_ScrollBarGroove:
            return all;
        case SC_ScrollBarSubPage:
            // The page areas fill what the thumb leaves. QRect's bottom is its last pixel, hence
            // the + 1 below: on 300 pixels with the thumb at 105 to 194, this part has 105 pixels
            // and the other starts at 195 with 105 more.
            return {all.left(), all.top(), all.width(), thumb.top() - all.top()};
        case SC_ScrollBarAddPage:
            return {all.left(), thumb.bottom() + 1, all.width(), all.bottom() - thumb.bottom()};
        default:
            // No arrow buttons, no first and last buttons.
            return {};
    }
}

void PanelScrollStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    const QStyleOptionSlider* bar = verticalBar(control, option);
    if (!bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Nothing to scroll, so not even a full-length thumb is painted.
    if (bar->maximum <= bar->minimum) return;
    const QRect track = thumbRect(*bar);
    // One pixel shorter at each end than the area that takes the press.
    const QRectF thumb(track.center().x() - thumbWidth / 2.0 + 0.5, track.top() + 1.0, thumbWidth,
                       track.height() - 2.0);
    // Both are needed: the thumb is the active part and the button is held down. A press on the
    // groove does not change the colour.
    const bool dragged =
        (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    // Keeps the pen, brush and antialiasing from reaching whatever is painted next with this
    // painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ViewStyle::secondary(bar->palette, dragged ? 0.8 : 0.5));
    painter->drawRoundedRect(thumb, thumbWidth / 2.0, thumbWidth / 2.0);
    painter->restore();
}

}  // namespace quorvel

#pragma once

#include <QProxyStyle>

namespace quorvel {

// The look of the panel's vertical scroll bar: a thin rounded thumb on the panel's own
// background, with no groove and no arrow buttons, as a menu-bar panel's scroller looks. The
// bar's whole length is the thumb's track, so a click, a drag and the wheel act on the thumb
// that is drawn. Drawing it costs one small rounded rectangle, where the window style's bar (a
// shaded groove, its borders and arrows as tall as the panel) took a quarter of what showing a
// long panel again took.
class PanelScrollStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit PanelScrollStyle(QObject* parent = nullptr);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

}  // namespace quorvel

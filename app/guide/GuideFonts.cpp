#include "app/guide/GuideFonts.h"

#include <QApplication>
#include <QFontMetrics>

namespace quorvel::GuideFonts {

namespace {

QFont scaled(qreal factor) {
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(qRound(font.pixelSize() * factor));
    }
    return font;
}

}  // namespace

QFont titleFont() {
    QFont font = scaled(1.7);
    font.setWeight(QFont::Bold);
    return font;
}

QFont title2Font() {
    return scaled(1.3);
}

int symbolSize(const QFont& font) {
    return QFontMetrics(font).height();
}

}  // namespace quorvel::GuideFonts

/*
 * Makes heading fonts from scale factors of 1.7 and 1.3, and sizes symbols by font height.
 */
#include "app/guide/GuideFonts.h"

#include <QFontMetrics>

#include "app/views/ViewStyle.h"

namespace quorvel::GuideFonts {

using ViewStyle::scaled;

QFont titleFont() {
    QFont font = scaled(1.7);
    font.setWeight(QFont::Bold);
    return font;
}

QFont title2Font() {
    return scaled(1.3);
}

int symbolSize(const QFont& font) {
    // This height is ascent plus descent, without the leading between lines.
    return QFontMetrics(font).height();
}

}  // namespace quorvel::GuideFonts

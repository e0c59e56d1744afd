#pragma once

#include <QColor>
#include <QFont>

class QPalette;
class QWidget;

namespace quorvel {

// The few text styles and semantic colours the application's views share, worked out from the
// desktop's own font and palette so that they follow its theme.
namespace ViewStyle {

// The application font at `factor` times its size. A text set no larger than the body keeps at
// least 8 pixels where the font is sized in pixels, so that it stays readable; a larger one
// follows the application font alone. Point sizes are scaled as they are.
QFont scaled(qreal factor);

// Text styles, relative to the application font.
QFont headlineFont();  // the body size, bold
QFont calloutFont();   // a little smaller than the body
QFont captionFont();   // smaller again

// The primary text colour at `opacity`.
QColor primary(const QPalette& palette, qreal opacity = 1.0);
// Text that matters less: the primary colour, faded.
QColor secondary(const QPalette& palette, qreal opacity = 1.0);
// The desktop's accent (selection) colour.
QColor accent(const QPalette& palette, qreal opacity = 1.0);
// The colour of problem texts.
QColor problem();

// Sets the colour of a widget's text (and that of its children that inherit it).
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace ViewStyle

}  // namespace quorvel

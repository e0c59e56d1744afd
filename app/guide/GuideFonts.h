#pragma once

#include <QFont>

namespace quorvel {

// The large text styles of the help and welcome windows, relative to the application font.
namespace GuideFonts {

QFont titleFont();   // a window's heading, bold
QFont title2Font();  // between the heading and the body

// The size of a symbol set in a text of this font: the height of its lines, as a symbol stands
// a little taller than the letters beside it.
int symbolSize(const QFont& font);

}  // namespace GuideFonts

}  // namespace quorvel

#pragma once

#include <QFont>

namespace quorvel {

// The large text styles of the help and welcome windows, relative to the application font.
namespace GuideFonts {

QFont titleFont();   // a window's heading, bold
QFont title2Font();  // between the heading and the body

// The pixel height of a font's text, for symbols drawn at that size.
int pixelSize(const QFont& font);

}  // namespace GuideFonts

}  // namespace quorvel

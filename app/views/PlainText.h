#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quorvel {

// Texts that a user or a file controls (profile names, file names, the model's messages) are
// shown exactly as they are: never read as rich text, never with "&" taken as a mnemonic.
namespace PlainText {

// A label showing `text` as plain text, selectable by nobody, wrapping when asked.
QLabel* label(const QString& text, QWidget* parent = nullptr, bool wrap = false);

// The form of `text` for a title that Qt reads mnemonics from (push buttons, actions, tabs):
// every "&" doubled, so that it shows as one "&" and marks no shortcut.
QString escapingMnemonics(const QString& text);

// The form of `text` for a tool tip, which Qt reads as rich text when it looks like some.
QString toolTip(const QString& text);

}  // namespace PlainText

}  // namespace quorvel

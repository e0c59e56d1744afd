#pragma once

#include <QString>

namespace quorvel::UiText {

// The localised form of a fixed English text, which is its own key.
QString text(const char* english);

// A format with one "%lld" placeholder, localised first; the number goes in afterwards.
QString withCount(const char* englishFormat, long long count);

// A format with one "%@" placeholder, localised first; the value goes in afterwards, as it is.
QString withValue(const char* englishFormat, const QString& value);

// Menu and button titles read "&" as a mnemonic marker; this keeps every "&" literal.
QString literalTitle(QString title);

}  // namespace quorvel::UiText

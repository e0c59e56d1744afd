#pragma once

#include <QString>
#include <exception>

namespace quorvel::ModelText {

// The localised form of an English text, which is its own key.
QString localized(const char* english);
// The localised form of a format with one "%@" placeholder, the value put in after the lookup.
QString localized(const char* englishFormat, const QString& value);
// Two "%@" placeholders, filled in order.
QString localized(const char* englishFormat, const QString& first, const QString& second);
// A readable one-sentence description of an error for the end of a problem text.
QString describe(const std::exception& error);
QString describe(std::exception_ptr error);

}  // namespace quorvel::ModelText

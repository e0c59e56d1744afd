#pragma once

#include <QLocale>
#include <QString>
#include <exception>

namespace quorvel::ModelText {

// The localised form of an English text, which is its own key.
QString localized(const char* english);
// The localised form of a format with one "%@" placeholder, the value put in after the lookup.
QString localized(const char* englishFormat, const QString& value);
// Two "%@" placeholders, filled in order.
QString localized(const char* englishFormat, const QString& first, const QString& second);
// Three, filled in order.
QString localized(const char* englishFormat, const QString& first, const QString& second,
                  const QString& third);
// A format with one "%lld" placeholder, localised first; the number goes in afterwards.
QString localizedCount(const char* englishFormat, long long count);
// The locale that dates, numbers and lists are written in: the current one, except that the
// bare POSIX locale, which has no list or date patterns of its own, reads as American English.
QLocale displayLocale();
// A readable one-sentence description of an error for the end of a problem text.
QString describe(const std::exception& error);
QString describe(std::exception_ptr error);

}  // namespace quorvel::ModelText

/*
 * Translates fixed texts under one context and fills a single placeholder after translation, so a
 * translated format may put it anywhere.
 */
#include "app/windows/UiText.h"

#include <QCoreApplication>

namespace quorvel::UiText {

QString text(const char* english) {
    return QCoreApplication::translate("Quorvel", english);
}

QString withCount(const char* englishFormat, long long count) {
    QString format = text(englishFormat);
    const qsizetype at = format.indexOf(QLatin1String("%lld"));
    // A format without the placeholder comes back as it is, without the number.
    if (at < 0) return format;
    return format.replace(at, 4, QString::number(count));
}

QString withValue(const char* englishFormat, const QString& value) {
    QString format = text(englishFormat);
    const qsizetype at = format.indexOf(QLatin1String("%@"));
    if (at < 0) return format;
    return format.replace(at, 2, value);
}

// "Save & Quit" becomes "Save && Quit"; apply it once, as a second pass doubles again.
QString literalTitle(QString title) {
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace quorvel::UiText

#include "app/model/ModelText.h"

#include <QCoreApplication>
#include <filesystem>

namespace quorvel::ModelText {

QString localized(const char* english) {
    return QCoreApplication::translate("Quorvel", english);
}

QString localized(const char* englishFormat, const QString& value) {
    // The value goes in after the lookup, so a "%@" inside a profile name stays as it is.
    const QString format = localized(englishFormat);
    const qsizetype at = format.indexOf(QLatin1String("%@"));
    if (at < 0) return format;
    QString text = format;
    text.replace(at, 2, value);
    return text;
}

QString localized(const char* englishFormat, const QString& first, const QString& second) {
    QString text = localized(englishFormat);
    const qsizetype at = text.indexOf(QLatin1String("%@"));
    const qsizetype next = at < 0 ? -1 : text.indexOf(QLatin1String("%@"), at + 2);
    // The later one first, so that the earlier position still holds.
    if (next >= 0) text.replace(next, 2, second);
    if (at >= 0) text.replace(at, 2, first);
    return text;
}

QString localizedCount(const char* englishFormat, long long count) {
    QString text = localized(englishFormat);
    const qsizetype at = text.indexOf(QLatin1String("%lld"));
    if (at >= 0) text.replace(at, 4, QString::number(count));
    return text;
}

namespace {
QString sentence(QString text) {
    text = text.trimmed();
    if (text.isEmpty()) return QStringLiteral("An unknown error occurred.");
    text[0] = text[0].toUpper();
    const QChar last = text.back();
    if (last != u'.' && last != u'!' && last != u'?') text += u'.';
    return text;
}
}  // namespace

QLocale displayLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : locale;
}

QString describe(const std::exception& error) {
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        QString text = QString::fromStdString(fs->code().message());
        if (!fs->path1().empty()) {
            text += QStringLiteral(" (“") + QString::fromStdString(fs->path1().string()) +
                    QStringLiteral("”)");
        }
        return sentence(text);
    }
    return sentence(QString::fromUtf8(error.what()));
}

QString describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describe(e);
    } catch (...) {
    }
    return sentence(QString());
}

}  // namespace quorvel::ModelText

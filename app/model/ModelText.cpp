/*
 * Builds the model's texts: lookups by English key, values put into placeholders, and errors
 * turned into a sentence. The overloads that take values go through `filled`, which translates the
 * bare format first, so the key never depends on a value. Both forms of `describe` end in
 * `sentence`, which supplies a stock text when there is nothing to say.
 */
#include "app/model/ModelText.h"

#include <QCoreApplication>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace quorvel::ModelText {

QString localized(const char* english) {
    return QCoreApplication::translate("Quorvel", english);
}

namespace {

// The format looked up, then the values put in for its "%@"s in order, so that a "%@" inside a
// value (a profile name, say) stays as it is.
QString filled(const char* englishFormat, std::initializer_list<QString> values) {
    QString text = localized(englishFormat);
    // For "%@ to %@" with "A%@" and "B" the places are 0 and 6; "B" goes in at 6, then "A%@" at 0,
    // giving "A%@ to B". Placeholders beyond the values stay as text, and values beyond the
    // placeholders are dropped.
    std::vector<qsizetype> places;
    for (qsizetype at = text.indexOf(QLatin1String("%@")); at >= 0 && places.size() < values.size();
         at = text.indexOf(QLatin1String("%@"), at + 2)) {
        places.push_back(at);
    }
    // The later ones first, so that the earlier positions still hold.
    for (std::size_t i = places.size(); i-- > 0;) text.replace(places[i], 2, values.begin()[i]);
    return text;
}

}  // namespace

QString localized(const char* englishFormat, const QString& value) {
    return filled(englishFormat, {value});
}

QString localized(const char* englishFormat, const QString& first, const QString& second) {
    return filled(englishFormat, {first, second});
}

QString localized(const char* englishFormat, const QString& first, const QString& second,
                  const QString& third) {
    return filled(englishFormat, {first, second, third});
}

QString localizedCount(const char* englishFormat, long long count) {
    QString text = localized(englishFormat);
    const qsizetype at = text.indexOf(QLatin1String("%lld"));
    // A translation without the placeholder is shown without the number. QString::number groups no
    // digits, so 12000 stays "12000".
    if (at >= 0) text.replace(at, 4, QString::number(count));
    return text;
}

namespace {
QString sentence(QString text) {
    text = text.trimmed();
    // Returns before text[0] and back(), which need at least one character.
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
        // Uses the code's message and the first path, since the wording of what() is up to the
        // standard library.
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
        // Rethrowing is how the stored exception's type is reached; a null pointer, or one holding
        // something else than a std::exception, ends in the stock sentence.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describe(e);
    } catch (...) {
    }
    return sentence(QString());
}

}  // namespace quorvel::ModelText

/*
 * Writes a date through ICU with a formatter kept per locale name. format() asks for the
 * formatter, which is built on the first use of that name, and gives an empty string if it could
 * not be built.
 */
#include "app/settings/BackupDateText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <map>
#include <memory>

namespace quorvel {

namespace {

// Making a pattern generator costs milliseconds, so each locale's formatter is made once; the
// settings window lists hundreds of backups on the main thread.
const icu::SimpleDateFormat* formatterFor(const QString& localeName) {
    // Filled without a lock, so calls belong on one thread.
    static std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    if (auto found = formatters.find(localeName); found != formatters.end()) {
        return found->second.get();
    }
    const icu::Locale locale(localeName.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    if (U_SUCCESS(status)) {
        // The letters name the wanted fields, not their order; the locale decides that, and "j"
        // stands for its preferred hour, with 12 or 24 hours.
        const icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString("yMMMdjmm"), status);
        formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) formatter.reset();
    }
    // A failure is stored too, as null, so a locale that failed is not tried again for each row.
    return formatters.emplace(localeName, std::move(formatter)).first->second.get();
}

}  // namespace

QString BackupDateText::format(DockBackup::Time date, const QString& localeName) {
    const icu::SimpleDateFormat* formatter = formatterFor(localeName);
    if (!formatter) return {};
    // ICU's dates count milliseconds since 1970.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(milliseconds), text);
    // Both sides hold UTF-16, so the units are copied as they are; the length is passed because
    // the buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace quorvel

#include "app/settings/BackupDateText.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace quorvel {

QString BackupDateText::format(DockBackup::Time date, const QString& localeName) {
    const icu::Locale locale(localeName.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString("yMMMdjmm"), status);
    icu::SimpleDateFormat formatter(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    formatter.format(static_cast<UDate>(milliseconds), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace quorvel

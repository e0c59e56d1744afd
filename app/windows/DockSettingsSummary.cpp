/*
 * Turns a profile's Dock settings, and tiles that were skipped, into display text. The functions
 * keep no state: rows() puts the table together from the size, magnification and date helpers,
 * while the two skipped functions serve single tiles on their own.
 */
#include "app/windows/DockSettingsSummary.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <memory>

#include "app/model/ModelText.h"

namespace quorvel::DockSettingsSummary {

using ModelText::localized;
using ModelText::localizedCount;

namespace {

constexpr long long defaultTileSize = 48;
constexpr long long defaultLargeSize = 64;
// Seconds from 1970-01-01 to 2001-01-01, the epoch of profile dates.

}  // namespace

long long roundedSize(double size, long long fallback) {
    // NaN and infinity are caught first, since converting them to an integer is undefined.
    if (!std::isfinite(size)) return fallback;
    const double rounded = std::round(size);
    // 2^63 itself is not representable as long long; anything at or beyond it is out of range.
    constexpr double limit = 9223372036854775808.0;
    // The two tests differ because -2^63 itself fits a long long while 2^63 does not. In range,
    // 48.5 gives 49.
    if (rounded >= limit || rounded < -limit) return fallback;
    return static_cast<long long>(rounded);
}

QString sizeText(const DockLayout& layout) {
    return localizedCount("%lld points", roundedSize(layout.tileSize(), defaultTileSize));
}

QString magnificationText(const DockLayout& layout) {
    if (!layout.magnification()) return localized("Off");
    return localizedCount("On, up to %lld points",
                          roundedSize(layout.largeSize(), defaultLargeSize));
}

QString savedText(ReferenceDate saved, const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    // "j" is the locale's own hour: 12-hour with its day-period marker where the locale uses one.
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createInstanceForSkeleton(
        icu::UnicodeString::fromUTF8("yMMMdjmm"), icuLocale, status));
    // If ICU cannot make the format, the text is empty and the row still appears.
    if (U_FAILURE(status) || !format) return {};
    // ICU counts milliseconds from 1970, so Unix seconds are multiplied by 1000. A date that is
    // not finite is shown as moment 0, the start of 1970 in UTC.
    const double millis = std::isfinite(saved) ? unixSecondsOf(saved) * 1000.0 : 0.0;
    icu::UnicodeString result;
    format->format(millis, result);
    // ICU and Qt both hold UTF-16, so the units are copied as they are. The length is passed
    // because the buffer need not end in a zero, and the QString owns its copy once `result` is
    // gone.
    return QString(reinterpret_cast<const QChar*>(result.getBuffer()), result.length());
}

std::vector<Row> rows(const Profile& profile, const QLocale& locale,
                      const std::function<QString(DockPosition)>& positionTitle) {
    const DockLayout& layout = profile.layout;
    return {
        {localized("Apps and folders"), locale.toString(layout.itemCount())},
        {localized("Size"), sizeText(layout)},
        {localized("Magnification"), magnificationText(layout)},
        {localized("Position on screen"),
         positionTitle ? positionTitle(layout.position()) : QString()},
        {localized("Automatically hide and show"),
         layout.autohide() ? localized("On") : localized("Off")},
        {localized("Recent apps in the Dock"),
         layout.showRecents() ? localized("Shown") : localized("Hidden")},
        {localized("Saved from the Dock"), savedText(profile.saved, locale)},
    };
}

QString skippedTitle(const DockTile& tile) {
    // The label comes first, then the last part of the URL; a tile with neither has an empty
    // title.
    if (!tile.label.empty()) return QString::fromStdString(tile.label);
    if (tile.url) return QString::fromStdString(tile.url->lastPathComponent());
    return {};
}

QString skippedSymbol(const DockTile& tile) {
    // Anything that is not a folder, links included, gets the app symbol.
    return tile.kind == DockTile::Kind::folder ? QStringLiteral("folder.badge.questionmark")
                                               : QStringLiteral("questionmark.app.dashed");
}

}  // namespace quorvel::DockSettingsSummary

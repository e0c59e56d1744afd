#pragma once

#include <QString>

#include "core/switching/DockBackup.h"

namespace quorvel {

// A backup's date as the locale writes a date with year, abbreviated month, day, hour and
// minute ("Dec 16, 2026, 2:05 PM" in American English, 24-hour where the locale uses it), in
// the local time zone.
namespace BackupDateText {

// `localeName` as Qt names locales ("en_US", "de_DE"); one ICU does not know falls back to its
// root locale, so there is always a text.
QString format(DockBackup::Time date, const QString& localeName);

}  // namespace BackupDateText

}  // namespace quorvel

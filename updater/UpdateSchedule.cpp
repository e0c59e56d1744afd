/*
 * Reads and writes the two remembered values and works out the wait before the next check. An
 * absent value comes back as nullopt, which for the last check means that one is due at once.
 */
#include "updater/UpdateSchedule.h"

namespace quorvel {

namespace {

const QString lastCheckKey = QStringLiteral("updates/lastCheck");
const QString skippedKey = QStringLiteral("updates/skippedVersion");

}  // namespace

std::optional<QDateTime> UpdateSchedule::lastCheck() const {
    const QDateTime when =
        QDateTime::fromString(settings_.value(lastCheckKey).toString(), Qt::ISODate);
    return when.isValid() ? std::optional<QDateTime>(when) : std::nullopt;
}

void UpdateSchedule::setLastCheck(const QDateTime& when) {
    // Stored in UTC, so a change of time zone doesn't shift it.
    settings_.setValue(lastCheckKey, when.toUTC().toString(Qt::ISODate));
}

std::optional<QString> UpdateSchedule::skippedVersion() const {
    const QString version = settings_.value(skippedKey).toString();
    return version.isEmpty() ? std::nullopt : std::optional<QString>(version);
}

void UpdateSchedule::setSkippedVersion(const QString& version) {
    settings_.setValue(skippedKey, version);
}

qint64 UpdateSchedule::millisecondsUntilNextCheck(const std::optional<QDateTime>& last,
                                                  const QDateTime& now, qint64 intervalSeconds) {
    if (!last) return 0;
    const qint64 since = last->msecsTo(now);
    const qint64 interval = intervalSeconds * 1000;
    if (since < -interval || since >= interval) return 0;
    // With an interval of 3600 s, a check 1000 s ago leaves 2600000 ms; one 600 s in the future
    // counts as just now and leaves the full 3600000.
    return std::max<qint64>(0, interval - std::max<qint64>(0, since));
}

}  // namespace quorvel

#pragma once

#include <QDateTime>
#include <QSettings>
#include <optional>

namespace quorvel {

// The update layer's memory, in the settings group "updates": when the last check ran and
// which version the user chose to skip.
class UpdateSchedule {
public:
    explicit UpdateSchedule(QSettings& settings) : settings_(settings) {}

    std::optional<QDateTime> lastCheck() const;
    void setLastCheck(const QDateTime& when);
    std::optional<QString> skippedVersion() const;
    void setSkippedVersion(const QString& version);

    // How long until the next scheduled check: none left when the last check is an interval
    // ago (or never ran, or lies in the future by more than an interval, as after a clock
    // change).
    static qint64 millisecondsUntilNextCheck(const std::optional<QDateTime>& last,
                                             const QDateTime& now, qint64 intervalSeconds);

private:
    QSettings& settings_;
};

}  // namespace quorvel

#pragma once

#include <QIcon>
#include <QSystemTrayIcon>

#include "update-banner/BadgeSink.h"

namespace quorvel {

// The application's badge, shown on its tray icon: a short label becomes a number in a red dot
// on the icon's corner (a longer one a plain dot); no label gives the plain icon back.
class TrayBadge : public BadgeSink {
public:
    explicit TrayBadge(QSystemTrayIcon& tray);

    std::optional<QString> badgeLabel() const override { return label_; }
    void setBadgeLabel(const std::optional<QString>& label) override;

    // The icon with the label drawn on it.
    static QIcon badged(const QIcon& icon, const QString& label);

private:
    QSystemTrayIcon& tray_;
    QIcon plain_;
    std::optional<QString> label_;
};

}  // namespace quorvel

/*
 * Keeps the icon the tray had at construction and paints each label on a pixmap made from that
 * one, so a new badge never lands on top of an old one; the tray must therefore have its plain
 * icon before this object is built.
 */
#include "app/panel/TrayBadge.h"

#include <QPainter>
#include <QPixmap>

namespace quorvel {

namespace {

constexpr int iconSide = 64;
constexpr int longestNumber = 2;  // more characters than this show as a dot

}  // namespace

TrayBadge::TrayBadge(QSystemTrayIcon& tray) : tray_(tray), plain_(tray.icon()) {}

void TrayBadge::setBadgeLabel(const std::optional<QString>& label) {
    // An empty label is stored as no label, so badgeLabel() reports none for it too.
    label_ = (label && !label->isEmpty()) ? label : std::nullopt;
    tray_.setIcon(label_ ? badged(plain_, *label_) : plain_);
}

QIcon TrayBadge::badged(const QIcon& icon, const QString& label) {
    QPixmap pixmap = icon.pixmap(iconSide, iconSide);
    if (pixmap.isNull()) {
        pixmap = QPixmap(iconSide, iconSide);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool number = label.size() <= longestNumber;
    // On a 64-pixel pixmap "12" gets a 32-pixel dot with 24-pixel digits, while "100" gets a bare
    // dot of 21.
    const int side = number ? pixmap.width() / 2 : pixmap.width() / 3;
    const QRect dot(pixmap.width() - side, 0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    painter.drawEllipse(dot);
    if (number) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(dot, Qt::AlignCenter, label);
    }
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quorvel

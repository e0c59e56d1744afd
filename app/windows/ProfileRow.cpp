#include "app/windows/ProfileRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/views/OneLineLabel.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"
#include "app/windows/UiText.h"

namespace quorvel {

namespace {

const QColor badgeGreen(0x2e, 0xa0, 0x43);
constexpr int symbolSize = 20;
constexpr int symbolColumn = 26;

QLabel* makeBadge(QWidget* parent) {
    auto* badge = new QLabel(UiText::text("Now"), parent);
    badge->setObjectName(QStringLiteral("nowBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAccessibleName(UiText::text("This is your Dock now"));
    QFont font = ViewStyle::captionFont();
    font.setWeight(QFont::DemiBold);
    badge->setFont(font);
    QColor fill = badgeGreen;
    fill.setAlphaF(0.2f);
    const int radius = (QFontMetrics(font).height() + 4) / 2;
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px;"
                                        " padding: 2px 6px; }")
                             .arg(badgeGreen.name(), fill.name(QColor::HexArgb))
                             .arg(radius));
    return badge;
}

}  // namespace

ProfileRow::ProfileRow(const Profile& profile, bool isCurrent, QWidget* parent)
    : QWidget(parent), id_(profile.id) {
    const QString name = QString::fromStdString(profile.name);
    setAccessibleName(name);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);

    auto* symbol = new SymbolImage(QString::fromStdString(profile.symbol), symbolSize, this);
    symbol->setObjectName(QStringLiteral("symbol"));
    symbol->setFixedWidth(symbolColumn);
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* title = new OneLineLabel(name, this);
    title->setObjectName(QStringLiteral("name"));
    title->setFont(ViewStyle::headlineFont());
    lines->addWidget(title);
    auto* caption = PlainText::label(
        UiText::withCount("%lld apps and folders", profile.layout.itemCount()), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setFont(ViewStyle::captionFont());
    ViewStyle::setTextColour(caption, ViewStyle::secondary(palette()));
    lines->addWidget(caption);
    row->addLayout(lines, 1);

    if (isCurrent) {
        badge_ = makeBadge(this);
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }
}

}  // namespace quorvel

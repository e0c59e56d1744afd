/*
 * Builds one profile row out of child widgets: the symbol, the name over the count, and a badge if
 * the profile is current. The constructor takes what it needs from the profile and keeps only the
 * identifier, so later changes to the profile don't reach the row. Colours are set apart from the
 * structure, in showColours(), which runs once at the end of construction and again when the
 * selection state changes.
 */
#include "app/windows/ProfileRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/model/ModelText.h"
#include "app/views/OneLineLabel.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

const QColor badgeGreen(0x2e, 0xa0, 0x43);
// The least width of the symbol's column; a wider symbol widens it.
constexpr int symbolColumn = 26;
// The symbol at the size of a title-3 text.
constexpr qreal symbolScale = 1.25;

int symbolSize() {
    return qRound(QFontMetricsF(ViewStyle::headlineFont()).height() * symbolScale);
}

// The badge gets no colours here; paintBadge() sets them, as they depend on the selection. The
// accessible name spells out what the short text means.
QLabel* makeBadge(QWidget* parent) {
    auto* badge = new QLabel(ModelText::localized("Now"), parent);
    badge->setObjectName(QStringLiteral("nowBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAccessibleName(ModelText::localized("This is your Dock now"));
    QFont font = ViewStyle::captionFont();
    font.setWeight(QFont::DemiBold);
    badge->setFont(font);
    return badge;
}

// The badge's text in `text` on a capsule of the same colour, faint.
void paintBadge(QLabel* badge, const QColor& text) {
    QColor fill = text;
    fill.setAlphaF(0.2f);
    // The 4 is the style sheet's 2px padding above and below, so the two must change together. A
    // font 14 high gives (14 + 4) / 2 = 9, half the capsule's height, which makes the ends round.
    const int radius = (QFontMetrics(badge->font()).height() + 4) / 2;
    // HexArgb keeps the fill's opacity, which a plain name() would drop: the green at 0.2 becomes
    // #332ea043.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px;"
                                        " padding: 2px 6px; }")
                             .arg(text.name(), fill.name(QColor::HexArgb))
                             .arg(radius));
}

}  // namespace

ProfileRow::ProfileRow(const Profile& profile, bool isCurrent, QWidget* parent)
    : QWidget(parent), id_(profile.id) {
    const QString name = QString::fromStdString(profile.name);
    setAccessibleName(name);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);

    symbol_ = new SymbolImage(QString::fromStdString(profile.symbol), symbolSize(), this);
    symbol_->setObjectName(QStringLiteral("symbol"));
    // A common least width lines the names up from row to row, while a symbol wider than 26 still
    // gets the room it asks for.
    symbol_->setFixedWidth(qMax(symbolColumn, symbol_->sizeHint().width()));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    name_ = new OneLineLabel(name, this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setFont(ViewStyle::headlineFont());
    lines->addWidget(name_);
    caption_ = PlainText::label(
        ModelText::localizedCount("%lld apps and folders", profile.layout.itemCount()), this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setFont(ViewStyle::captionFont());
    lines->addWidget(caption_);
    // The stretch gives the texts the spare width, which pushes the badge to the row's far edge.
    row->addLayout(lines, 1);

    if (isCurrent) {
        badge_ = makeBadge(this);
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    // This comes last because showColours() uses the symbol, name and caption without checking
    // that they exist.
    showColours();
}

void ProfileRow::setSelected(bool selected) {
    // An unchanged state returns early, which spares building the badge's style sheet again.
    if (selected_ == selected) return;
    selected_ = selected;
    showColours();
}

void ProfileRow::showColours() {
    // On the selection colour only the highlighted-text colour reads well; the parts keep
    // their ranks through opacity.
    const QPalette& colours = palette();
    const QColor selectedText = colours.color(QPalette::HighlightedText);
    QColor faded = selectedText;
    faded.setAlphaF(0.8f);
    ViewStyle::setTextColour(name_, selected_ ? selectedText : ViewStyle::primary(colours));
    ViewStyle::setTextColour(caption_, selected_ ? faded : ViewStyle::secondary(colours));
    symbol_->setTint(ViewStyle::accent(colours));
    symbol_->setSelected(selected_);
    if (badge_) paintBadge(badge_, selected_ ? selectedText : badgeGreen);
}

}  // namespace quorvel

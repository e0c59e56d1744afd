/*
 * Paints a profile row straight from the model's roles, without widgets. paint() has the style
 * draw the background, asks layoutRow() for the rectangles of the parts, then draws symbol, name,
 * caption and badge into them. sizeHint() measures with the same fonts and paddings as
 * layoutRow(), so a change to one has to be matched in the other. Nothing is kept between calls:
 * the fonts are measured afresh each time.
 */
#include "app/windows/ProfileRowDelegate.h"

#include <QApplication>
#include <QPainter>

#include "app/views/SymbolPixmap.h"
#include "app/views/ViewStyle.h"
#include "app/windows/ProfileListModel.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

constexpr int margin = 4;  // around the row's content
constexpr int gap = 10;    // between the symbol, the texts and the badge
constexpr int lineSpacing = 2;
constexpr int symbolColumn = 26;
// The symbol at the size of a title-3 text.
constexpr qreal symbolScale = 1.25;
constexpr int badgeHorizontalPadding = 6;
constexpr int badgeVerticalPadding = 2;

int symbolSize() {
    return qRound(QFontMetricsF(ViewStyle::headlineFont()).height() * symbolScale);
}

QFont badgeFont() {
    QFont font = ViewStyle::captionFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

int textHeight() {
    return QFontMetrics(ViewStyle::headlineFont()).height() + lineSpacing +
           QFontMetrics(ViewStyle::captionFont()).height();
}

// The tallest part decides. With a headline 16 high and a caption and badge font 13 high, the
// symbol takes 20, the texts 16 + 2 + 13 = 31 and the badge 17, so the content is 31 high.
int contentHeight() {
    return std::max({symbolSize(), textHeight(),
                     QFontMetrics(badgeFont()).height() + 2 * badgeVerticalPadding});
}

// An odd pixel left over goes below: 20 centred in a row 31 high starts 5 below the row's top.
int centredTop(const QRect& row, int height) {
    return row.top() + (row.height() - height) / 2;
}

// The painter's font must be set before the call, since both the shortening and the drawing use
// it. visualAlignment() turns left into right for right-to-left layouts.
void drawLine(QPainter* painter, const QRect& rect, const QString& text,
              Qt::LayoutDirection direction) {
    painter->drawText(
        rect,
        QStyle::visualAlignment(direction, Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

// Changes the painter's font, pen, brush and render hint without putting them back; paint()
// restores them. The pen is off for the capsule, which would otherwise get an outline, and set
// again for the text.
void drawBadge(QPainter* painter, const QRect& rect, const QString& text, const QColor& colour) {
    QColor fill = colour;
    fill.setAlphaF(0.2f);
    const qreal radius = rect.height() / 2.0;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(rect), radius, radius);
    painter->setFont(badgeFont());
    painter->setPen(colour);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace

ProfileRowDelegate::ProfileRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor ProfileRowDelegate::badgeColour() {
    return {0x2e, 0xa0, 0x43};
}

// Positions are worked out left to right and mirrored at the end. For an item 200 by 39 at the
// origin, the content spans x 4 to 195; a symbol of 20 sits at x 7 in its column of 26, and the
// texts start at 4 + 26 + 10 = 40.
ProfileRowDelegate::Parts ProfileRowDelegate::layoutRow(const QRect& itemRect, const QString& badge,
                                                        Qt::LayoutDirection direction) {
    const QRect row = itemRect.adjusted(margin, margin, -margin, -margin);
    Parts parts;
    const int symbol = symbolSize();
    const int column = std::max(symbolColumn, symbol);
    parts.symbol =
        QRect(row.left() + (column - symbol) / 2, centredTop(row, symbol), symbol, symbol);
    // QRect::right() is the last pixel inside the rectangle, hence the 1 added or taken away
    // around it below.
    int textRight = row.right();
    if (!badge.isEmpty()) {
        const QFontMetrics metrics(badgeFont());
        const QSize size(metrics.horizontalAdvance(badge) + 2 * badgeHorizontalPadding,
                         metrics.height() + 2 * badgeVerticalPadding);
        parts.badge =
            QRect(QPoint(row.right() + 1 - size.width(), centredTop(row, size.height())), size);
        // With the content ending at 195, a badge 34 wide starts at 162 and the texts end at 151,
        // leaving exactly 10 pixels between them.
        textRight = parts.badge.left() - 1 - gap;
    }
    const int textLeft = row.left() + column + gap;
    // A row too narrow for any text gets width 0 rather than a negative one.
    const int width = std::max(0, textRight + 1 - textLeft);
    const int top = centredTop(row, textHeight());
    parts.name = QRect(textLeft, top, width, QFontMetrics(ViewStyle::headlineFont()).height());
    parts.caption = QRect(textLeft, parts.name.bottom() + 1 + lineSpacing, width,
                          QFontMetrics(ViewStyle::captionFont()).height());
    for (QRect* part : {&parts.symbol, &parts.name, &parts.caption, &parts.badge}) {
        // Mirrored within the content rectangle, the symbol at x 7 to 26 moves to 173 to 192.
        // Empty parts are skipped, so a missing badge keeps its default rectangle.
        if (!part->isEmpty()) *part = QStyle::visualRect(direction, row, *part);
    }
    return parts;
}

QSize ProfileRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height depends on the fonts alone, not on the index, so rows with and without a badge
    // are equally high.
    return {option.rect.width(), contentHeight() + 2 * margin};
}

void ProfileRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption() has filled in the display text. Left there, the style would draw the name
    // as well, beneath the one painted below.
    background.text.clear();
    background.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A copy, so that its colour group can follow the row's state. Disabled is tested first and
    // wins over inactive.
    QPalette palette = option.palette;
    if (!option.state.testFlag(QStyle::State_Enabled)) {
        palette.setCurrentColorGroup(QPalette::Disabled);
    } else if (!option.state.testFlag(QStyle::State_Active)) {
        palette.setCurrentColorGroup(QPalette::Inactive);
    }
    // On the selection colour only the highlighted-text colour reads well; the parts keep their
    // ranks through opacity.
    const QColor selectedText = palette.color(QPalette::HighlightedText);
    QColor fadedSelected = selectedText;
    fadedSelected.setAlphaF(0.8f);

    const QString badge = index.data(ProfileListModel::badgeRole).toString();
    const Parts parts = layoutRow(option.rect, badge, option.direction);
    // The view goes on using this painter for other rows, so the fonts, pens and hints set below
    // must not outlast this one.
    painter->save();
    // The ratio falls back to 1.0 when the painter has no device.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(
        parts.symbol.topLeft(),
        SymbolPixmap::draw(SymbolIcons::icon(index.data(ProfileListModel::symbolRole).toString()),
                           symbolSize(), ratio,
                           selected ? selectedText : ViewStyle::accent(palette)));
    painter->setFont(ViewStyle::headlineFont());
    painter->setPen(selected ? selectedText : ViewStyle::primary(palette));
    drawLine(painter, parts.name, index.data(Qt::DisplayRole).toString(), option.direction);
    painter->setFont(ViewStyle::captionFont());
    painter->setPen(selected ? fadedSelected : ViewStyle::secondary(palette));
    drawLine(painter, parts.caption, index.data(ProfileListModel::captionRole).toString(),
             option.direction);
    // The same text decided in layoutRow() whether the badge got a rectangle, so an empty one
    // means there is nowhere to draw.
    if (!badge.isEmpty()) {
        drawBadge(painter, parts.badge, badge, selected ? selectedText : badgeColour());
    }
    painter->restore();
}

}  // namespace quorvel

/*
 * Lays out and draws one backup row, and tells the view where the drawn button lies. Painting and
 * restoreButtonRect() go through the same layoutRow(), so a click is tested against the place
 * where the button was painted. The layout is worked out left to right and mirrored at the end.
 * The pressed row, hovered row and restore flag are set from outside and read at paint time;
 * setting them does not repaint by itself.
 */
#include "app/settings/BackupRowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/model/ModelText.h"
#include "app/settings/BackupListModel.h"
#include "app/views/PlainText.h"
#include "app/views/SymbolPixmap.h"
#include "app/views/ViewStyle.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

constexpr int symbolSize = 18;
constexpr int gap = 6;         // between the symbol, the texts and the button
constexpr int rowSpacing = 8;  // between two rows
constexpr int lineSpacing = 1;

QStyle* styleOf(const QWidget* widget) {
    return widget ? widget->style() : QApplication::style();
}

QStyleOptionButton buttonOption(const QWidget* widget) {
    QStyleOptionButton option;
    if (widget) option.initFrom(widget);
    // The view's focus and hover are not the button's: the delegate sets those per row.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.text = BackupRowDelegate::restoreTitle();
    option.state |= QStyle::State_Raised;
    return option;
}

// Measures with TextShowMnemonic because the title has its ampersands escaped: a doubled one is
// drawn, and so must be counted, as one. The style then adds its own frame and margins.
QSize buttonSize(const QWidget* widget) {
    QStyleOptionButton option = buttonOption(widget);
    const QFontMetrics metrics =
        widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
    const QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    return styleOf(widget)->sizeFromContents(QStyle::CT_PushButton, &option, text, widget);
}

// The name in the row's font, the line spacing and the date in the caption font, one above the
// other.
int textHeight(const QFont& font) {
    return QFontMetrics(font).height() + lineSpacing +
           QFontMetrics(ViewStyle::captionFont()).height();
}

// The row without the spacing that parts it from the next.
QRect contentRect(const QRect& itemRect) {
    // Half the spacing is taken at the top and half at the bottom: an item 40 high keeps 32 for
    // its content, and two neighbours are 8 apart.
    return itemRect.adjusted(0, rowSpacing / 2, 0, -rowSpacing / 2);
}

}  // namespace

BackupRowDelegate::BackupRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString BackupRowDelegate::restoreTitle() {
    return PlainText::escapingMnemonics(ModelText::localized("Restore…"));
}

namespace {

// Where a row's parts go: the symbol and the texts at the leading edge, the button at the
// trailing edge; mirrored in a right-to-left layout.
struct RowLayout {
    QRect symbol;
    QRect name;
    QRect date;
    QRect button;
};

// For a row 300 wide starting at 0, the symbol covers 0 to 17 and the texts start at 17 + 1 + 6 =
// 24. A button 80 wide covers 220 to 299, which leaves the texts 220 - 6 - 24 = 190. The 1 is
// there because QRect::right() is the last pixel inside, not the one after it.
RowLayout layoutRow(const QRect& itemRect, const QWidget* view, const QFont& font) {
    const QRect row = contentRect(itemRect);
    RowLayout parts;
    parts.symbol =
        QRect(row.left(), row.top() + (row.height() - symbolSize) / 2, symbolSize, symbolSize);
    parts.button = QRect(QPoint(), buttonSize(view));
    parts.button.moveRight(row.right());
    parts.button.moveTop(row.top() + (row.height() - parts.button.height()) / 2);
    const int textLeft = parts.symbol.right() + 1 + gap;
    // In a very narrow row the button may reach over the texts; their width then stops at zero
    // instead of turning negative.
    const int textWidth = std::max(0, parts.button.left() - gap - textLeft);
    const int top = row.top() + (row.height() - textHeight(font)) / 2;
    parts.name = QRect(textLeft, top, textWidth, QFontMetrics(font).height());
    parts.date = QRect(textLeft, parts.name.bottom() + 1 + lineSpacing, textWidth,
                       QFontMetrics(ViewStyle::captionFont()).height());
    const Qt::LayoutDirection direction = view ? view->layoutDirection() : Qt::LeftToRight;
    // Mirroring happens within the row: right to left, a symbol at 0 to 17 of 300 moves to 282 to
    // 299.
    for (QRect* part : {&parts.symbol, &parts.name, &parts.date, &parts.button}) {
        *part = QStyle::visualRect(direction, row, *part);
    }
    return parts;
}

// Uses the painter's font both to shorten and to draw, so the caller sets the font first.
void drawLine(QPainter* painter, const QRect& rect, const QString& text, const QWidget* view) {
    const Qt::LayoutDirection direction = view ? view->layoutDirection() : Qt::LeftToRight;
    painter->drawText(
        rect,
        QStyle::visualAlignment(direction, Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

}  // namespace

QRect BackupRowDelegate::restoreButtonRect(const QRect& itemRect, const QWidget* view) {
    // The font moves only the texts, so the button's place is the same as in paint(), which passes
    // the option's font.
    return layoutRow(itemRect, view, view ? view->font() : QApplication::font()).button;
}

QSize BackupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The tallest of the three parts decides, plus the spacing contentRect() takes off again:
    // texts of 31 beside a button of 24 and the symbol of 18 give 31 + 8 = 39.
    const int content =
        std::max({symbolSize, textHeight(option.font), buttonSize(option.widget).height()});
    return {option.rect.width(), content + rowSpacing};
}

void BackupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const RowLayout parts = layoutRow(option.rect, widget, option.font);
    // The fonts and pens set below would otherwise carry over into the next row drawn.
    painter->save();

    // The accent stays while the window is in the background, as a tint does; faded when off.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    const QColor tint = ViewStyle::accent(palette, enabled ? 1.0 : 0.4);
    painter->drawPixmap(
        parts.symbol.topLeft(),
        SymbolPixmap::draw(SymbolIcons::icon(index.data(BackupListModel::symbolRole).toString()),
                           symbolSize, painter->device()->devicePixelRatio(), tint));

    QStyleOptionButton button = buttonOption(widget);
    button.rect = parts.button;
    const bool buttonEnabled = enabled && restoreEnabled_;
    button.state.setFlag(QStyle::State_Enabled, buttonEnabled);
    // Styles take a disabled button's colours from the palette's current group.
    if (!buttonEnabled) button.palette.setCurrentColorGroup(QPalette::Disabled);
    // A row still marked as pressed is drawn raised once restoring is off. Sunken and raised
    // exclude each other, so one is cleared when the other is set.
    if (buttonEnabled && pressedRow_ == index.row()) {
        button.state |= QStyle::State_Sunken;
        button.state &= ~QStyle::State_Raised;
    }
    button.state.setFlag(QStyle::State_MouseOver, buttonEnabled && hoveredRow_ == index.row());
    // The ring needs both the row's focus and the view's, so it goes when the keyboard moves to
    // another widget.
    button.state.setFlag(QStyle::State_HasFocus, buttonEnabled && widget && widget->hasFocus() &&
                                                     option.state.testFlag(QStyle::State_HasFocus));
    styleOf(widget)->drawControl(QStyle::CE_PushButton, &button, painter, widget);

    // The tint above switched this palette to the active group; the texts need the group that
    // matches whether the row is enabled.
    palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::WindowText));
    drawLine(painter, parts.name, index.data().toString(), widget);
    painter->setFont(ViewStyle::captionFont());
    painter->setPen(ViewStyle::secondary(palette));
    drawLine(painter, parts.date, index.data(BackupListModel::dateRole).toString(), widget);
    painter->restore();
}

}  // namespace quorvel

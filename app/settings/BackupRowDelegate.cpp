#include "app/settings/BackupRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/model/ModelText.h"
#include "app/settings/BackupListModel.h"
#include "app/views/PlainText.h"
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
    option.text = BackupRowDelegate::restoreTitle();
    option.state |= QStyle::State_Raised;
    return option;
}

QSize buttonSize(const QWidget* widget) {
    QStyleOptionButton option = buttonOption(widget);
    const QFontMetrics metrics =
        widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
    const QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    return styleOf(widget)->sizeFromContents(QStyle::CT_PushButton, &option, text, widget);
}

int textHeight(const QFont& font) {
    return QFontMetrics(font).height() + lineSpacing +
           QFontMetrics(ViewStyle::captionFont()).height();
}

// The row without the spacing that parts it from the next.
QRect contentRect(const QRect& itemRect) {
    return itemRect.adjusted(0, rowSpacing / 2, 0, -rowSpacing / 2);
}

}  // namespace

BackupRowDelegate::BackupRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString BackupRowDelegate::restoreTitle() {
    return PlainText::escapingMnemonics(ModelText::localized("Restore…"));
}

QRect BackupRowDelegate::restoreButtonRect(const QRect& itemRect, const QWidget* view) {
    const QRect rowRect = contentRect(itemRect);
    QRect button(QPoint(), buttonSize(view));
    button.moveRight(rowRect.right());
    button.moveTop(rowRect.top() + (rowRect.height() - button.height()) / 2);
    return button;
}

QSize BackupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int content =
        std::max({symbolSize, textHeight(option.font), buttonSize(option.widget).height()});
    return {option.rect.width(), content + rowSpacing};
}

void BackupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const QRect row = contentRect(option.rect);
    painter->save();

    QRect symbol(0, 0, symbolSize, symbolSize);
    symbol.moveTopLeft({row.left(), row.top() + (row.height() - symbolSize) / 2});
    SymbolIcons::icon(index.data(BackupListModel::symbolRole).toString())
        .paint(painter, symbol, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

    QStyleOptionButton button = buttonOption(widget);
    button.rect = restoreButtonRect(option.rect, widget);
    const bool buttonEnabled = enabled && restoreEnabled_;
    button.state.setFlag(QStyle::State_Enabled, buttonEnabled);
    if (buttonEnabled && pressedRow_ == index.row()) {
        button.state |= QStyle::State_Sunken;
        button.state &= ~QStyle::State_Raised;
    }
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) && widget &&
                         widget->hasFocus() && buttonEnabled;
    button.state.setFlag(QStyle::State_HasFocus, focused);
    styleOf(widget)->drawControl(QStyle::CE_PushButton, &button, painter, widget);

    const int textLeft = symbol.right() + 1 + gap;
    const int textWidth = std::max(0, button.rect.left() - gap - textLeft);
    const QFont caption = ViewStyle::captionFont();
    const int nameHeight = QFontMetrics(option.font).height();
    const int top = row.top() + (row.height() - textHeight(option.font)) / 2;
    const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, QPalette::WindowText));
    const QRect name(textLeft, top, textWidth, nameHeight);
    painter->drawText(
        name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(option.font).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(caption);
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(group);
    painter->setPen(ViewStyle::secondary(palette));
    const QRect date(textLeft, name.bottom() + 1 + lineSpacing, textWidth,
                     QFontMetrics(caption).height());
    painter->drawText(
        date, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(caption).elidedText(index.data(BackupListModel::dateRole).toString(),
                                         Qt::ElideRight, textWidth));
    painter->restore();
}

}  // namespace quorvel

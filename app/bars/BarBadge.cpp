/*
 * Draws a capsule-shaped button with a symbol and an optional title, and opens a menu when it is
 * clicked. setLook() stores what to show, then updates the tooltip, the accessible texts and the
 * fixed size. Measuring and painting go through the same helpers for font and title, so the size
 * always fits what is drawn. A click calls the menu factory given by the owner; until one is set,
 * clicks do nothing.
 */
#include "app/bars/BarBadge.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

#include "app/bars/BarMaterial.h"
#include "app/model/ModelText.h"
#include "app/views/SymbolPixmap.h"
#include "app/views/ViewStyle.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

constexpr int fontPixels = 11;  // points are logical pixels here
constexpr qreal spacing = 4;
constexpr qreal widestTitle = 120;
constexpr qreal sidePadding = 8;
constexpr qreal endPadding = 4;  // above and below

}  // namespace

BarBadge::BarBadge(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("BarBadge"));
    // Clicking the badge must not take the keyboard focus from whatever has it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &BarBadge::popUpMenu);
    // Gives the badge a size and accessible name before its owner supplies a look.
    setLook({});
}

void BarBadge::setLook(Look look) {
    // An unchanged look costs nothing. The accessible name is still empty during construction,
    // which lets the constructor's default look through although it equals look_.
    if (look == look_ && !accessibleName().isEmpty()) return;
    look_ = std::move(look);
    setToolTip(look_.help);
    setAccessibleDescription(look_.help);
    setAccessibleName(look_.title ? ModelText::localized("Row profile: ") + *look_.title
                                  : ModelText::localized("Row profile"));
    setFixedSize(sizeHint());
    update();
}

QFont BarBadge::badgeFont() const {
    QFont font = this->font();
    font.setPixelSize(fontPixels);
    font.setWeight(QFont::DemiBold);
    return font;
}

QString BarBadge::shownSymbol() const {
    return look_.symbol && !look_.symbol->isEmpty() ? *look_.symbol
                                                    : QStringLiteral("dock.rectangle");
}

// Only the drawn title is dropped or cut short; the accessible name keeps the full one.
QString BarBadge::shownTitle() const {
    if (look_.vertical || !look_.title) return {};
    return QFontMetricsF(badgeFont()).elidedText(*look_.title, Qt::ElideRight, widestTitle);
}

// With a font height of 13.2 and a title 50.3 wide, the symbol side is 14 and the width 14 + 4 +
// 51 + 2 * 8 = 85; the height is 14 + 2 * 4 = 22. Without a title the gap goes too, leaving a
// width of 30.
QSize BarBadge::sizeHint() const {
    const QFontMetricsF metrics(badgeFont());
    const qreal symbol = std::ceil(metrics.height());
    qreal width = symbol;
    const QString title = shownTitle();
    if (!title.isEmpty()) width += spacing + std::ceil(metrics.horizontalAdvance(title));
    return {static_cast<int>(std::ceil(width + 2 * sidePadding)),
            static_cast<int>(std::ceil(symbol + 2 * endPadding))};
}

// Tests against the same shape that paintEvent() fills, so the corners outside the capsule do not
// react to clicks.
bool BarBadge::hitButton(const QPoint& pos) const {
    return BarMaterial::shape(QRectF(rect())).contains(QPointF(pos));
}

void BarBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(BarMaterial::shape(QRectF(rect())), ViewStyle::accent(palette()));

    const QFontMetricsF metrics(badgeFont());
    const int symbolSide = static_cast<int>(std::ceil(metrics.height()));
    const QRectF content =
        QRectF(rect()).adjusted(sidePadding, endPadding, -sidePadding, -endPadding);
    const QRectF symbolRect(content.left(), content.center().y() - symbolSide / 2.0, symbolSide,
                            symbolSide);
    // The pixmap is made for the screen's pixel ratio so that it stays sharp on dense displays.
    painter.drawPixmap(symbolRect.topLeft(),
                       SymbolPixmap::draw(SymbolIcons::icon(shownSymbol()), symbolSide,
                                          devicePixelRatioF(), QColor(Qt::white)));
    const QString title = shownTitle();
    if (title.isEmpty()) return;
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    const QRectF titleRect(symbolRect.right() + spacing, content.top(),
                           content.right() - symbolRect.right() - spacing, content.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

// popup() returns at once, so the menu has to live on after this method; it is not deleted here. A
// missing factory, or one that answers null, means no menu.
void BarBadge::popUpMenu() {
    if (!menu_) return;
    QMenu* menu = menu_();
    if (!menu) return;
    // At the pointer, with no item under it, in no view.
    menu->popup(QCursor::pos());
}

}  // namespace quorvel

/*
 * Replaces a push button's painting with an accent-coloured fill and leaves its behaviour to
 * QPushButton. The base class gets the title with ampersands doubled for its mnemonics, while
 * measuring and cutting go through title(). contentRoom() gives the space inside ring and padding,
 * shownTitle() cuts the title to what the icon leaves of it, and paintEvent() draws ring, fill,
 * icon and text in that order.
 */
#include "app/views/ProminentButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QtMath>

#include "app/views/PlainText.h"
#include "app/views/SymbolPixmap.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int horizontalPadding = 12;
constexpr int iconSpacing = 6;
constexpr qreal radius = 6;
constexpr qreal focusRing = 2;
}  // namespace

ProminentButton::ProminentButton(const QString& title, QWidget* parent)
    : QPushButton(PlainText::escapingMnemonics(title), parent), title_(title) {
    setAccessibleName(title);
    setAttribute(Qt::WA_Hover);
}

QColor ProminentButton::fill(const QPalette& palette, bool enabled, bool down) {
    if (!enabled) return ViewStyle::primary(palette, 0.1);
    const QColor accent = ViewStyle::accent(palette);
    return down ? accent.darker(115) : accent;
}

QColor ProminentButton::textColour(const QPalette& palette, bool enabled) {
    if (!enabled) return ViewStyle::primary(palette, 0.4);
    // Read from the active group, so the text keeps its colour when the window becomes inactive.
    return palette.color(QPalette::Active, QPalette::HighlightedText);
}

QSize ProminentButton::sizeHint() const {
    const QSize standard = QPushButton::sizeHint();
    const QFontMetrics metrics(font());
    // The focus ring keeps its room around the fill, so the whole title always fits.
    const int ring = qCeil(2 * focusRing);
    // A title 60 wide without an icon gives 60 + 24 + 4 + 1 = 89; contentRoom() takes off 28 and
    // leaves 61, one more than the title needs.
    int width = metrics.horizontalAdvance(title()) + 2 * horizontalPadding + ring + 1;
    if (!icon().isNull()) width += iconSize().width() + iconSpacing;
    return {qMax(standard.width(), width), qMax(standard.height(), metrics.height() + 8 + ring)};
}

QRect ProminentButton::contentRoom() const {
    const int ring = qCeil(focusRing);
    return rect().adjusted(ring + horizontalPadding, ring, -ring - horizontalPadding, -ring);
}

QString ProminentButton::shownTitle() const {
    const int symbolRoom = icon().isNull() ? 0 : iconSize().width() + iconSpacing;
    // In a button narrower than its padding and icon the difference is negative, so it is held at
    // 0.
    return fontMetrics().elidedText(title(), Qt::ElideMiddle,
                                    qMax(0, contentRoom().width() - symbolRoom));
}

void ProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    // Inset by the ring's width with or without focus, so the fill does not change size when focus
    // comes or goes.
    const QRectF shape = QRectF(rect()).adjusted(focusRing, focusRing, -focusRing, -focusRing);

    if (hasFocus()) {
        QColor ring = ViewStyle::accent(palette(), 0.5);
        painter.setPen(QPen(ring, focusRing));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path runs 1 inside the widget's edge and the ring
        // covers 0 to 2, ending where the fill begins.
        const qreal half = focusRing / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius + half,
                                radius + half);
    }
    QColor background = fill(palette(), enabled, isDown());
    // WA_Hover, set in the constructor, brings the repaint when the pointer enters or leaves.
    if (enabled && !isDown() && underMouse()) background = background.lighter(108);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(shape, radius, radius);

    const QColor foreground = textColour(palette(), enabled);
    const QRect room = contentRoom();
    const QSize symbol = icon().isNull() ? QSize() : iconSize();
    const int symbolRoom = symbol.isValid() ? symbol.width() + iconSpacing : 0;
    const QString shown = shownTitle();
    const int contentWidth = symbolRoom + painter.fontMetrics().horizontalAdvance(shown);
    // Icon and title are centred as one group: content 60 wide in a room of 100 starts 20 in.
    // Content wider than the room starts at its left edge.
    int left = room.left() + qMax(0, (room.width() - contentWidth) / 2);
    if (symbol.isValid()) {
        const QPixmap picture =
            SymbolPixmap::draw(icon(), symbol.width(), devicePixelRatioF(), foreground);
        // For an even height center() lies just above the middle, which the + 1 makes up for: in
        // rows 2 to 21 a symbol of 16 starts at 11 - 8 + 1 = 4, with 2 rows free above and below.
        painter.drawPixmap(QPoint(left, room.center().y() - symbol.height() / 2 + 1), picture);
        left += symbolRoom;
    }
    painter.setPen(foreground);
    painter.drawText(QRect(left, room.top(), room.right() - left + 1, room.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace quorvel

/*
 * Draws a button as a capsule sized from its title and font. The constructor settles font, text
 * and size policy, both size hints add the same padding around measured text, and paintEvent()
 * picks colours by state and cuts the title in the middle to the room it has. The prominent
 * colours come from ProminentButton's static functions, so the two kinds of button match.
 */
#include "app/views/PillButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "app/views/ProminentButton.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int horizontalPadding = 10;
constexpr int verticalPadding = 4;
}  // namespace

PillButton::PillButton(const QString& title, bool prominent, std::function<void()> action,
                       QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent) {
    QFont font = ViewStyle::calloutFont();
    font.setWeight(QFont::Medium);
    setFont(font);
    setText(title);
    // setText() takes an "&" as a mnemonic; the title is plain text.
    setShortcut(QKeySequence());
    setAccessibleName(title);
    // A long title is cut with "…" rather than widening its panel.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

// Measured on a sample and not on the title, so a layout can squeeze a long title down to about a
// letter on each side of the ellipsis.
QSize PillButton::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {2 * horizontalPadding + metrics.horizontalAdvance(QStringLiteral("M…M")),
            metrics.height() + 2 * verticalPadding};
}

QSize PillButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding + 1,
            metrics.height() + 2 * verticalPadding};
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect());
    // Half the height makes each end a half circle: a button 24 high gets a radius of 12.
    const qreal radius = shape.height() / 2;
    painter.setPen(Qt::NoPen);
    QColor fill = ViewStyle::primary(palette(), 0.1);
    QColor text = ViewStyle::primary(palette(), isEnabled() ? 1.0 : 0.4);
    if (prominent_) {
        fill = ProminentButton::fill(palette(), isEnabled(), isDown());
        text = ProminentButton::textColour(palette(), isEnabled());
    } else if (isDown()) {
        fill = fill.darker(115);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, radius, radius);
    painter.setPen(text);
    // Takes off the padding that sizeHint() adds, so at the hinted width the title has one pixel
    // to spare and shows whole.
    const QRect room = rect().adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(this->text(), Qt::ElideMiddle, room.width()));
}

}  // namespace quorvel

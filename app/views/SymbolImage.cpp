/*
 * Paints one named symbol in the middle of the widget by one of two routes: with a tint it goes
 * through SymbolPixmap as a one-colour picture, without one the icon paints itself in a mode
 * chosen from the widget's state. The setters store state and schedule a repaint, and the symbol
 * is looked up again at each paint.
 */
#include "app/views/SymbolImage.h"

#include <QPainter>

#include "app/views/SymbolPixmap.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

SymbolImage::SymbolImage(const QString& symbol, int size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolImage::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void SymbolImage::setTint(std::optional<QColor> tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    update();
}

void SymbolImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect square(0, 0, size_, size_);
    square.moveCenter(rect().center());
    if (tint_) {
        QColor colour = selected_ ? palette().color(QPalette::HighlightedText) : *tint_;
        // Scales the tint's own alpha: a tint at 0.5 is drawn at 0.2 while disabled.
        if (!isEnabled()) colour.setAlphaF(colour.alphaF() * 0.4f);
        painter.drawPixmap(square.topLeft(), SymbolPixmap::draw(SymbolIcons::icon(symbol_), size_,
                                                                devicePixelRatioF(), colour));
        return;
    }
    // Disabled wins over selected.
    const QIcon::Mode mode =
        !isEnabled() ? QIcon::Disabled : (selected_ ? QIcon::Selected : QIcon::Normal);
    SymbolIcons::icon(symbol_).paint(&painter, square, Qt::AlignCenter, mode);
}

}  // namespace quorvel

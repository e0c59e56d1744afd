/*
 * Paints a text on one line, cut to the widget's width. setText() stores the text and marks the
 * cached cut stale; paintEvent() draws shownText(), which cuts again when the width or font
 * differs from the cached one.
 */
#include "app/views/OneLineLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace quorvel {

namespace {
// A line break in a name must not start a second line.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    return text;
}
}  // namespace

OneLineLabel::OneLineLabel(const QString& text, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void OneLineLabel::setText(const QString& text) {
    text_ = text;
    // No widget has a negative width, so -1 makes the next shownText() cut again.
    shownWidth_ = -1;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString OneLineLabel::shownText() const {
    if (shownWidth_ != width() || shownFont_ != font()) {
        shown_ = cut(text_, fontMetrics(), width());
        shownWidth_ = width();
        shownFont_ = font();
    }
    return shown_;
}

QString OneLineLabel::cut(const QString& text, const QFontMetrics& metrics, int width) {
    return metrics.elidedText(oneLine(text), Qt::ElideRight, width);
}

QSize OneLineLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The spare pixel keeps a text from being cut at its own preferred width through rounding.
    return {metrics.horizontalAdvance(oneLine(text_)) + 1, metrics.height()};
}

// Does not depend on the text, so a layout can shrink the label to the width of two ellipses
// however long the name is.
QSize OneLineLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("…")) * 2, metrics.height()};
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

}  // namespace quorvel

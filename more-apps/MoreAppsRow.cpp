/*
 * Builds and paints one clickable row: a coloured tile, a title, an optional smaller detail line
 * and a trailing arrow. The public constructor turns an entry into plain values, with fallbacks
 * for an unknown symbol or tint, and hands them to the protected constructor, which lays out the
 * child widgets. Those children let mouse events through, so hovering and clicking reach the row
 * itself. The row's own painting is only a wash behind them that depends on hover, press and
 * focus.
 */
#include "more-apps/MoreAppsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "more-apps/MoreAppsTile.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {

constexpr int arrowSize = 16;

// The system's named colours, as drawn in the light appearance.
constexpr std::array<std::pair<const char*, QRgb>, 12> tintColors{{
    {"red", 0xff3b30},
    {"orange", 0xff9500},
    {"yellow", 0xffcc00},
    {"green", 0x34c759},
    {"mint", 0x00c7be},
    {"teal", 0x30b0c7},
    {"cyan", 0x32ade6},
    {"indigo", 0x5856d6},
    {"purple", 0xaf52de},
    {"pink", 0xff2d55},
    {"brown", 0xa2845e},
    {"gray", 0x8e8e93},
}};
constexpr QRgb blue = 0x007aff;

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* arrow(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap = SymbolIcons::icon(QStringLiteral("arrow.up.forward.app"))
                         .pixmap(QSize(qRound(arrowSize * ratio), qRound(arrowSize * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    // The icon serves as a mask: SourceIn keeps its alpha and replaces its colours with the
    // parent's highlight colour.
    QPainter tint(&pixmap);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), parent->palette().color(QPalette::Highlight));
    // Painting ends before the label takes its copy, so the label gets the finished image.
    tint.end();
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

MoreAppsRow::MoreAppsRow(const MoreAppsEntry& entry, const QString& language, QWidget* parent)
    : MoreAppsRow(symbolName(entry.symbol), color(entry.tint), entry.nameIn(language),
                  entry.detailIn(language), parent) {}

MoreAppsRow::MoreAppsRow(const QString& symbol, const QColor& tileColor, const QString& title,
                         const std::optional<QString>& detail, QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(12);
    tile_ = new MoreAppsTile(symbol, tileColor, this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = plainLabel(title, this);
    QFont headline = title_->font();
    headline.setWeight(QFont::DemiBold);
    title_->setFont(headline);
    texts->addWidget(title_);
    // Without a detail, detail_ stays null, which detail() turns into a null string.
    if (detail) {
        detail_ = plainLabel(*detail, this);
        detail_->setWordWrap(true);
        QFont callout = detail_->font();
        callout.setPointSizeF(callout.pointSizeF() * 0.92);
        detail_->setFont(callout);
        QPalette secondary = detail_->palette();
        secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
        detail_->setPalette(secondary);
        texts->addWidget(detail_);
    }
    // The stretch of 1 gives the texts all spare width, which keeps the arrow at the far edge.
    row->addLayout(texts, 1);
    row->addWidget(arrow(this), 0, Qt::AlignVCenter);
}

QString MoreAppsRow::symbolName(const QString& symbol) {
    return SymbolIcons::isKnown(symbol) ? symbol : QStringLiteral("app.fill");
}

QColor MoreAppsRow::color(const QString& tint) {
    for (const auto& [name, rgb] : tintColors) {
        // QColor(QRgb) ignores the alpha byte and makes the colour opaque, so the table can leave
        // that byte at zero.
        if (tint == QLatin1String(name)) return QColor(rgb);
    }
    // "blue" has no table entry: it runs through the loop and gets its colour here, just as an
    // unknown name does.
    return QColor(blue);
}

QString MoreAppsRow::title() const {
    return title_->text();
}

QString MoreAppsRow::detail() const {
    return detail_ ? detail_->text() : QString();
}

void MoreAppsRow::paintEvent(QPaintEvent*) {
    if (!underMouse() && !isDown() && !hasFocus()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = palette().color(QPalette::Highlight);
    // Pressing wins over hover and focus, so a row that is both hovered and pressed gets the
    // stronger 0.22 wash.
    wash.setAlphaF(isDown() ? 0.22f : 0.10f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 6, 6);
}

void MoreAppsRow::enterEvent(QEnterEvent* event) {
    // paintEvent reads underMouse(), so a change of hover needs a repaint. update() only schedules
    // it, and the painting sees the settled state.
    update();
    QAbstractButton::enterEvent(event);
}

void MoreAppsRow::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace quorvel

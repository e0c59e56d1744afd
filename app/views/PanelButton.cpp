/*
 * Puts a label widget in a clickable row and paints a rounded highlight behind it. Pointer and
 * enabled changes lead to updateLook(), which recolours the label when highlighted() flips and
 * asks for a repaint; paintEvent() applies the same test. whiteText_ remembers the look last
 * applied, so the label is not restyled without need.
 */
#include "app/views/PanelButton.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/views/PlainText.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int outerPadding = 6;
constexpr int labelHorizontalPadding = 8;
constexpr int labelVerticalPadding = 5;
constexpr qreal radius = 6;
}  // namespace

PanelButton::PanelButton(QWidget* label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), label_(label) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(outerPadding + labelHorizontalPadding, labelVerticalPadding,
                               outerPadding + labelHorizontalPadding, labelVerticalPadding);
    layout->setSpacing(0);
    label_->setParent(this);
    // Makes the button itself the pointer's target over the label, whatever widgets the label is
    // made of.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label_, 1);
    // An empty function is not connected, since calling it on a click would throw
    // std::bad_function_call.
    if (action) connect(this, &QAbstractButton::clicked, this, [action] { action(); });
}

PanelButton::PanelButton(const QString& symbol, const QString& title, std::function<void()> action,
                         QWidget* parent)
    : PanelButton(symbolLabel(symbol, title), std::move(action), parent) {
    setAccessibleName(title);
}

QWidget* PanelButton::symbolLabel(const QString& symbol, const QString& title) {
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* image = new SymbolImage(symbol, 16, label);
    image->setFixedWidth(20);
    row->addWidget(image);
    QLabel* text = PlainText::label(title, label);
    text->setObjectName(QStringLiteral("title"));
    row->addWidget(text, 1);
    return label;
}

void PanelButton::setTitle(const QString& title) {
    // Finds the text by the object name that symbolLabel() gives it. A label without such a child
    // keeps its text, though the accessible name still changes.
    if (auto* text = label_->findChild<QLabel*>(QStringLiteral("title"))) text->setText(title);
    setAccessibleName(title);
}

void PanelButton::paintEvent(QPaintEvent*) {
    if (!highlighted()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::accent(palette(), 0.85));
    // The highlight is inset by 6 at each side, and the label by 6 + 8 = 14, which leaves 8 of
    // accent colour beside it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(outerPadding, 0, -outerPadding, 0), radius,
                            radius);
}

void PanelButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void PanelButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void PanelButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A button disabled under the pointer loses its highlight at once while hovering_ stays true,
    // so enabling it again brings the highlight back.
    if (event->type() == QEvent::EnabledChange) updateLook();
}

void PanelButton::setHovering(bool hovering) {
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    updateLook();
}

void PanelButton::updateLook() {
    const bool white = highlighted();
    if (white != whiteText_) {
        whiteText_ = white;
        if (white) {
            ViewStyle::setTextColour(label_, Qt::white);
        } else {
            // A default palette sets no colours of its own, so the label inherits the button's
            // again.
            label_->setPalette(QPalette());
        }
        for (SymbolImage* image : label_->findChildren<SymbolImage*>()) image->setSelected(white);
    }
    update();
}

}  // namespace quorvel

/*
 * Builds its whole content in the constructor: symbol, heading, description and an optional button
 * in one column. Equal stretches above and below keep the group in the middle of whatever height
 * the view is given.
 */
#include "app/windows/EmptyStateView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/PlainText.h"
#include "app/views/ProminentButton.h"
#include "app/views/SymbolImage.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {
constexpr int symbolSize = 48;
constexpr int textWidth = 380;
}  // namespace

EmptyStateView::EmptyStateView(const QString& symbol, const QString& title,
                               const QString& description, std::optional<Action> action,
                               QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch(1);

    auto* image = new SymbolImage(symbol, symbolSize, this);
    layout->addWidget(image, 0, Qt::AlignHCenter);

    auto* heading = PlainText::label(title, this);
    heading->setObjectName(QStringLiteral("title"));
    QFont font = ViewStyle::headlineFont();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    auto* text = PlainText::label(description, this, true);
    text->setObjectName(QStringLiteral("description"));
    text->setAlignment(Qt::AlignCenter);
    // A fixed width lets the wrapped text take the height it needs.
    text->setFixedWidth(textWidth);
    // Measured with the label's present text and font, and reserved so that a low window cannot
    // squeeze the wrapped lines.
    text->setMinimumHeight(text->heightForWidth(textWidth));
    ViewStyle::setTextColour(text, ViewStyle::secondary(palette()));
    layout->addWidget(text, 0, Qt::AlignHCenter);

    // Without an action button_ stays null, and so does what actionButton() returns.
    if (action) {
        button_ = new ProminentButton(action->title, this);
        button_->setDefault(true);
        // The lambda keeps its own copy of the callback, because `action` ends with the
        // constructor. An empty callback makes the click do nothing.
        connect(button_, &QPushButton::clicked, this, [run = action->run] {
            if (run) run();
        });
        layout->addSpacing(6);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}

}  // namespace quorvel

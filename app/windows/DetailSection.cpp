/*
 * Builds a section as a vertical stack: the constructor adds the header and the framed box,
 * callers fill the box through rows(), and the footer is made when first set, which appends it
 * below the box.
 */
#include "app/windows/DetailSection.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/views/PlainText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

DetailSection::DetailSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Without a header there is neither a title label nor an accessible name.
    if (!header.isEmpty()) {
        auto* title = PlainText::label(header, this);
        title->setObjectName(QStringLiteral("header"));
        QFont font = ViewStyle::calloutFont();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        title->setContentsMargins(8, 0, 8, 0);
        ViewStyle::setTextColour(title, ViewStyle::secondary(palette()));
        layout->addWidget(title);
        setAccessibleName(header);
    }
    box_ = new QFrame(this);
    box_->setObjectName(QStringLiteral("sectionBox"));
    box_->setFrameShape(QFrame::StyledPanel);
    box_->setAutoFillBackground(true);
    QPalette boxPalette = box_->palette();
    // The automatic background is painted with the Window role, so giving that role the Base
    // colour makes the box look like a text field's background.
    boxPalette.setColor(QPalette::Window, boxPalette.color(QPalette::Base));
    box_->setPalette(boxPalette);
    rows_ = new QVBoxLayout(box_);
    rows_->setContentsMargins(10, 8, 10, 8);
    rows_->setSpacing(8);
    layout->addWidget(box_);
}

void DetailSection::addDivider() {
    // The line goes after the rows added so far, so call this between adding one row and the next.
    auto* line = new QFrame(box_);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    rows_->addWidget(line);
}

void DetailSection::setFooter(const QString& text) {
    // Later calls reuse the label and change just its text.
    if (!footer_) {
        footer_ = PlainText::label(text, this, true);
        footer_->setObjectName(QStringLiteral("footer"));
        footer_->setFont(ViewStyle::captionFont());
        footer_->setContentsMargins(8, 0, 8, 0);
        ViewStyle::setTextColour(footer_, ViewStyle::secondary(palette()));
        layout()->addWidget(footer_);
    }
    footer_->setText(text);
}

}  // namespace quorvel

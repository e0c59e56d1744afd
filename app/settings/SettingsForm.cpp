/*
 * Builds the widgets that settings pages are put together from, and hands back plain structs with
 * the pointers a caller needs later. Apart from a page given a parent, the widgets start without
 * one, so the caller must place them in a layout, which passes ownership on. The structs
 * themselves own nothing and may be copied freely.
 */
#include "app/settings/SettingsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/views/PlainText.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

SettingsForm::Page SettingsForm::page(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    // Lets the inner widget follow the width of the view, so wrapped texts reflow instead of
    // keeping their first size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    auto* content = new QVBoxLayout(inner);
    content->setContentsMargins(20, 16, 20, 16);
    content->setSpacing(18);
    // This stretch keeps the sections at the top, and Page::add() relies on it being the last
    // item.
    content->addStretch(1);
    scroll->setWidget(inner);
    return {scroll, content};
}

void SettingsForm::Page::add(QWidget* section) const {
    // Inserts just before the stretch: with two sections count() is 3, so the new one goes to
    // index 2.
    content->insertWidget(content->count() - 1, section);
}

SettingsForm::Section SettingsForm::section(const QString& header, const QString& footer) {
    auto* widget = new QWidget;
    auto* outer = new QVBoxLayout(widget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    // The header and footer pointers stay null when their text is empty, so check them before use.
    Section section{widget, nullptr};
    if (!header.isEmpty()) {
        section.header = PlainText::label(header);
        section.header->setFont(ViewStyle::headlineFont());
        outer->addWidget(section.header);
    }
    auto* box = new QFrame;
    box->setFrameShape(QFrame::StyledPanel);
    section.content = new QVBoxLayout(box);
    section.content->setContentsMargins(12, 10, 12, 10);
    section.content->setSpacing(10);
    outer->addWidget(box);
    if (!footer.isEmpty()) {
        section.footer = caption(footer);
        outer->addWidget(section.footer);
    }
    return section;
}

QLabel* SettingsForm::caption(const QString& text, bool wrap) {
    QLabel* label = PlainText::label(text, nullptr, wrap);
    label->setFont(ViewStyle::captionFont());
    ViewStyle::setTextColour(label, ViewStyle::secondary(label->palette()));
    return label;
}

QLabel* SettingsForm::secondary(const QString& text, bool wrap) {
    QLabel* label = PlainText::label(text, nullptr, wrap);
    ViewStyle::setTextColour(label, ViewStyle::secondary(label->palette()));
    return label;
}

SettingsForm::Toggle SettingsForm::toggle(const QString& title, const QString& description) {
    auto* widget = new QWidget;
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // A check box takes "&" as a shortcut marker, so the title is escaped to show it as written.
    auto* box = new QCheckBox(PlainText::escapingMnemonics(title));
    column->addWidget(box);
    if (!description.isEmpty()) {
        QLabel* line = caption(description);
        line->setContentsMargins(24, 0, 0, 0);
        column->addWidget(line);
    }
    return {widget, box};
}

SettingsForm::Segmented SettingsForm::segmented(const QString& label, const QStringList& segments) {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(buttons);
    group->setExclusive(true);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new QPushButton(PlainText::escapingMnemonics(segments[i]));
        button->setCheckable(true);
        // Without an explicit id the group would hand out negative ones; three segments get 0, 1
        // and 2 here. No button starts checked, so the caller picks the first choice.
        group->addButton(button, i);
        row->addWidget(button);
    }
    return {labelled(label, buttons), group};
}

SettingsForm::LabelledValue SettingsForm::labelledValue(const QString& label, const QString& value,
                                                        bool secondaryValue) {
    // The faded value is kept on one line, whereas secondary() wraps by default.
    QLabel* valueLabel = secondaryValue ? secondary(value, false) : PlainText::label(value);
    return {labelled(label, valueLabel), valueLabel};
}

QWidget* SettingsForm::labelled(const QString& label, QWidget* control) {
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(PlainText::label(label));
    row->addStretch(1);
    row->addWidget(control);
    return widget;
}

}  // namespace quorvel

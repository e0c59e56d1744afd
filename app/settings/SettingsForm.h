#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace quorvel {

// The few pieces every settings tab is built of, so the tabs look alike: grouped sections with
// a header and a footer, toggles with a description, segmented pickers, labelled values and the
// caption and secondary text styles. Texts given here are shown as plain text.
namespace SettingsForm {

// A scrolling page holding sections one under the other.
struct Page {
    QWidget* widget;       // the page to put in a tab
    QVBoxLayout* content;  // sections, then a stretch
    // Adds a section after the others.
    void add(QWidget* section) const;
};
Page page(QWidget* parent = nullptr);

// A grouped section: header above, a framed box, footer below (each left out when empty).
struct Section {
    QWidget* widget;
    QVBoxLayout* content;  // the framed box's rows
    QLabel* header = nullptr;
    QLabel* footer = nullptr;
};
Section section(const QString& header, const QString& footer = {});

// Smaller, faded text.
QLabel* caption(const QString& text, bool wrap = true);
// Faded text of the body size.
QLabel* secondary(const QString& text, bool wrap = true);

// A check box with its title and, below, a description in the caption style.
struct Toggle {
    QWidget* widget;
    QCheckBox* box;
};
Toggle toggle(const QString& title, const QString& description = {});

// A row of exclusive buttons; `segments` are the titles in order.
struct Segmented {
    QWidget* widget;
    QButtonGroup* group;  // button ids are the segments' indexes
};
Segmented segmented(const QString& label, const QStringList& segments);

// A label at the leading edge and a value at the trailing edge.
struct LabelledValue {
    QWidget* widget;
    QLabel* value;
};
LabelledValue labelledValue(const QString& label, const QString& value,
                            bool secondaryValue = false);

// A label at the leading edge and `control` at the trailing edge.
QWidget* labelled(const QString& label, QWidget* control);

}  // namespace SettingsForm

}  // namespace quorvel

#include "app/settings/NamePicker.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/views/OneLineLabel.h"

namespace quorvel {

NamePicker::NamePicker(QWidget* parent) : QComboBox(parent) {}

QString NamePicker::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentText;
}

void NamePicker::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    if (option->editable || option->currentText.isEmpty()) return;
    // The style draws the name in the edit field, after the icon and its gap of 4 and one
    // point in from the edge, and clips it at the field's end.
    int room = style()
                   ->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this)
                   .width() -
               2;
    if (!option->currentIcon.isNull()) room -= option->iconSize.width() + 4;
    option->currentText = OneLineLabel::cut(option->currentText, option->fontMetrics, room);
}

}  // namespace quorvel

/*
 * Fills a fixed-width combo box with one image-only item for each profile symbol. The symbol's
 * name travels as the item's data, and showing, reading and listing symbols all go by that data
 * rather than by item text, which is empty.
 */
#include "app/windows/SymbolPicker.h"

#include "app/model/ModelText.h"
#include "core/profiles/Profile.h"
#include "platform/SymbolIcons.h"

namespace quorvel {

namespace {
constexpr int pickerWidth = 70;
}

SymbolPicker::SymbolPicker(std::function<void(const QString& symbol)> chosen, QWidget* parent)
    : QComboBox(parent), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("symbolPicker"));
    setAccessibleName(ModelText::localized("Symbol"));
    setToolTip(ModelText::localized("The symbol shown in the menu"));
    setFixedWidth(pickerWidth);
    setIconSize(QSize(18, 18));
    for (const std::string& name : Profile::symbols()) {
        const QString symbol = QString::fromStdString(name);
        addItem(SymbolIcons::icon(symbol), QString(), symbol);
        setItemData(count() - 1, symbol, Qt::AccessibleTextRole);
        setItemData(count() - 1, symbol, Qt::ToolTipRole);
    }
    // `activated` fires on user interaction alone, also when the current item is picked again;
    // `currentIndexChanged` would also fire for the setCurrentIndex() call in showSymbol().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (chosen_) chosen_(itemData(index).toString());
    });
}

void SymbolPicker::showSymbol(const QString& symbol) {
    int index = findData(symbol);
    if (index < 0)
        index = findData(
            QString::fromUtf8(Profile::defaultSymbol.data(), Profile::defaultSymbol.size()));
    // If the default is not in the list either, the index is -1: nothing is selected and
    // shownSymbol() returns an empty string.
    setCurrentIndex(index);
}

QString SymbolPicker::shownSymbol() const {
    return currentData().toString();
}

QStringList SymbolPicker::symbols() const {
    QStringList list;
    for (int index = 0; index < count(); ++index) list.append(itemData(index).toString());
    return list;
}

}  // namespace quorvel

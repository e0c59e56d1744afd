#pragma once

#include <QComboBox>
#include <functional>

namespace quorvel {

// The detail pane's choice of a profile's symbol: the twelve symbols a profile can carry, shown
// as images, each named by its symbol name for accessibility. Showing a symbol never reports a
// choice; only the user's pick does.
class SymbolPicker : public QComboBox {
    Q_OBJECT

public:
    explicit SymbolPicker(std::function<void(const QString& symbol)> chosen,
                          QWidget* parent = nullptr);

    // Shows `symbol`; a symbol outside the list shows the default one.
    void showSymbol(const QString& symbol);
    QString shownSymbol() const;
    // The symbol of each item, in order.
    QStringList symbols() const;

private:
    std::function<void(const QString&)> chosen_;
};

}  // namespace quorvel

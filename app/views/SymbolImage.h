#pragma once

#include <QString>
#include <QWidget>

namespace quorvel {

// A symbol of the application's symbol table (platform/SymbolIcons) drawn centred at a size;
// greyed when disabled, in its selected form on a highlighted row.
class SymbolImage : public QWidget {
    Q_OBJECT

public:
    SymbolImage(const QString& symbol, int size, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int size_;
    bool selected_ = false;
};

}  // namespace quorvel

#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace quorvel {

// A symbol of the application's symbol table (platform/SymbolIcons) drawn centred at a size;
// greyed when disabled, in its selected form on a highlighted row. A tinted symbol is drawn in
// its tint colour, and in the highlighted-text colour on a highlighted row.
class SymbolImage : public QWidget {
    Q_OBJECT

public:
    SymbolImage(const QString& symbol, int size, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // The colour the symbol is drawn in; none keeps the icon's own colours.
    void setTint(std::optional<QColor> tint);
    const std::optional<QColor>& tint() const { return tint_; }

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int size_;
    bool selected_ = false;
    std::optional<QColor> tint_;
};

}  // namespace quorvel

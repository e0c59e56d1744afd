#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

class QMenu;

namespace quorvel {

// The accent capsule that starts every bar: a symbol and, along the bottom edge, the title of
// what the bar shows. A click pops the bar's menu up at the pointer. Always at its natural size.
class BarBadge : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        std::optional<QString> title;
        std::optional<QString> symbol;  // "dock.rectangle" when none
        bool vertical = false;          // a side edge: the symbol only
        QString help;                   // the tooltip
        bool operator==(const Look&) const = default;
    };

    explicit BarBadge(QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    void setLook(Look look);
    // Makes a new menu for each click; the menu deletes itself when closed.
    void setMenu(std::function<QMenu*()> menu) { menu_ = std::move(menu); }
    std::function<QMenu*()> menuFactory() const { return menu_; }

    // The symbol drawn and the title as shown (cut short past 120 points; empty when hidden).
    QString shownSymbol() const;
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void popUpMenu();
    QFont badgeFont() const;

    Look look_;
    std::function<QMenu*()> menu_;
};

}  // namespace quorvel

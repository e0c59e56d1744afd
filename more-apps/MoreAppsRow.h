#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <optional>

#include "more-apps/MoreAppsEntry.h"

class QLabel;

namespace quorvel {

class MoreAppsTile;

// One row of the more-apps list: the app's tile, its name with its detail below, and an arrow
// that says the row opens a page. The whole row is the button. Texts are shown as plain text.
class MoreAppsRow : public QAbstractButton {
    Q_OBJECT

public:
    // An entry's row, with its texts in `language`.
    MoreAppsRow(const MoreAppsEntry& entry, const QString& language, QWidget* parent = nullptr);

    // The symbol drawn for an entry: its own when there is such a symbol, else "app.fill".
    static QString symbolName(const QString& symbol);
    // The tile colour of a tint name, compared exactly; blue for any other name.
    static QColor color(const QString& tint);

    const MoreAppsTile* tile() const { return tile_; }
    QString title() const;
    QString detail() const;

protected:
    // A row with any symbol, colour and texts; no detail line when `detail` is none.
    MoreAppsRow(const QString& symbol, const QColor& color, const QString& title,
                const std::optional<QString>& detail, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    MoreAppsTile* tile_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
};

}  // namespace quorvel

#pragma once

#include <QStyledItemDelegate>

namespace quorvel {

// Paints a backup row of a BackupListModel: the kind's symbol in the accent colour (left out of
// the row's accessible text, which names the kind), its name with the date below in the caption
// style, and a "Restore…" push button at the trailing edge. The button is drawn, not a widget,
// so a list of hundreds of backups makes no widgets; the view that owns the delegate handles its
// clicks and tells it which row is pressed or hovered and whether restoring is possible.
class BackupRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit BackupRowDelegate(QObject* parent = nullptr);

    // The row whose button is held down; -1: none.
    void setPressedRow(int row) { pressedRow_ = row; }
    int pressedRow() const { return pressedRow_; }
    // The row whose button is under the pointer; -1: none.
    void setHoveredRow(int row) { hoveredRow_ = row; }
    int hoveredRow() const { return hoveredRow_; }
    void setRestoreEnabled(bool enabled) { restoreEnabled_ = enabled; }
    bool restoreEnabled() const { return restoreEnabled_; }

    // Where the button of the row drawn at `itemRect` is, in `view`'s viewport.
    static QRect restoreButtonRect(const QRect& itemRect, const QWidget* view);
    static QString restoreTitle();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int pressedRow_ = -1;
    int hoveredRow_ = -1;
    bool restoreEnabled_ = true;
};

}  // namespace quorvel

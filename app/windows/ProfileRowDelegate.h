#pragma once

#include <QStyledItemDelegate>

namespace quorvel {

// Paints a row of the profiles sidebar (a ProfileListModel row): the profile's symbol in the
// accent colour, its name over the count of its apps and folders, and a green "Now" badge when
// it is the profile the live Dock shows. On the selection everything is drawn in the
// highlighted-text colour. Drawn, not widgets, so a library of thousands of profiles makes no
// widget per row and lays out only the rows in sight.
class ProfileRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Where a row's parts are drawn, in the coordinates of the rectangle the row was given.
    struct Parts {
        QRect symbol;
        QRect name;
        QRect caption;
        QRect badge;  // empty unless the row is current
    };

    explicit ProfileRowDelegate(QObject* parent = nullptr);

    static Parts layoutRow(const QRect& itemRect, const QString& badge,
                           Qt::LayoutDirection direction);
    // The colour of the badge's text (and, faint, of its capsule) on a row that is not selected.
    static QColor badgeColour();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quorvel

#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

#include "app/bars/BarViewServices.h"
#include "core/dock/DockPosition.h"
#include "core/dock/DockSection.h"
#include "core/dock/DockTile.h"
#include "core/dock/Uuid.h"

class QMenu;

namespace quorvel {

class TileIcon;

// One Dock tile in a row or display bar: its icon with a running dot under it (beside it on a
// side edge), a click that opens what it stands for, a context menu, and a faded look while it
// is the tile being dragged. A spacer is an empty gap. The insertion indicator of a drag over
// the tile lies in the gap before it, so the bar's content draws it (indicatorRect()).
//
// The bar reuses tile widgets as its layout changes; nothing a tile runs from its own event
// handlers deletes it, because the bar rebuilds only from its queued refresh.
class BarTile : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        DockTile tile;
        DockSection section = DockSection::apps;
        std::optional<Uuid> profileID;  // none on a mirroring bar or a bar without a profile
        Uuid rowID;                     // the panel's row or display bar
        double size = 48;               // the icon edge, points
        DockPosition side = DockPosition::bottom;
        bool operator==(const Inputs&) const = default;
    };

    BarTile(BarViewServices services, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return inputs_; }
    // Takes new inputs; the icon is made again only when the tile, its edge or whether it is
    // missing changed.
    void setInputs(Inputs inputs);

    bool vertical() const { return inputs_.side != DockPosition::bottom; }
    bool isSpacer() const { return inputs_.tile.kind == DockTile::Kind::spacer; }
    bool running() const;
    bool dragged() const;
    bool missing() const { return missing_; }
    TileIcon* icon() const { return icon_; }
    // The running dot's square in the tile's coordinates; empty for a spacer.
    QRectF dotRect() const;

    // While a drag that this tile accepts is over it; the bar repaints the indicator.
    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);
    // Where the insertion indicator goes, in the tile's coordinates (outside the tile, in the
    // gap before it); empty when none is drawn.
    QRectF indicatorRect() const;

    // What a click and the first menu item do.
    void click();
    // A new context menu (deleting itself when closed); none for a spacer.
    QMenu* makeContextMenu();
    // Removes the tile from its profile, undoably; nothing without a profile.
    void removeFromRow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The insertion indicator changed; the bar repaints the gap.
    void indicatorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Follows the running and dragged state; `force` refreshes the label even without a change.
    void followState(bool force);
    void placeIcon();
    int edge() const;
    QString accessibleLabel() const;

    BarViewServices services_;
    Inputs inputs_;
    TileIcon* icon_ = nullptr;
    bool initialised_ = false;
    bool missing_ = false;
    bool targeted_ = false;
    bool wasRunning_ = false;
    bool wasDragged_ = false;
    std::optional<QPoint> pressedAt_;
};

}  // namespace quorvel

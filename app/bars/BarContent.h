#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "app/bars/BarGeometry.h"
#include "app/bars/BarTile.h"
#include "app/bars/BarViewServices.h"
#include "core/bars/BarIconSize.h"
#include "core/dock/DockLayout.h"
#include "core/dock/Uuid.h"
#include "core/profiles/Profile.h"

class QBoxLayout;
class QMenu;

namespace quorvel {

class BarBadge;
class OneLineLabel;

// The strip of one row or display bar: a rounded translucent background, the badge, then the
// tiles of one profile or of the mirror list with a separator before the other tiles, or a
// short text when there is nothing to show. Every tile has one icon edge, the largest that fits
// the room along the edge. Tile widgets are kept and reused as the layout changes.
class BarContent : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        Uuid panelID;                      // the row or display bar; each tile's row identifier
        std::optional<Profile> profile;    // the profile shown
        std::optional<DockLayout> mirror;  // the mirror list of a mirroring display bar
        BarIconSize iconSize = BarIconSize::dock;
        BarGeometry geometry;
    };

    explicit BarContent(BarViewServices services, QWidget* parent = nullptr);

    // Lays the bar out for `inputs` at once.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }
    // The bar's menu, made fresh when the badge is clicked.
    void setMenu(std::function<QMenu*()> menu);

    // The mirror list, else the profile's layout, else none.
    const std::optional<DockLayout>& shownLayout() const { return layout_; }
    // The profile whose tiles may be dragged, removed and dropped on: none when mirroring.
    std::optional<Uuid> profileID() const;
    bool vertical() const { return inputs_.geometry.side != DockPosition::bottom; }
    double iconEdge() const { return edge_; }

    BarBadge* badge() const { return badge_; }
    // The tiles shown, apps then others.
    const std::vector<BarTile*>& tiles() const { return tiles_; }
    // Whether the separator between apps and others shows.
    bool separatorShown() const;
    // The text shown instead of tiles; empty when there is none.
    QString emptyText() const;

    // True while a drag that the bar's end accepts is over the bar: the outline turns into a
    // 2-point accent line.
    bool endTargeted() const { return endTargeted_; }
    void setEndTargeted(bool targeted);

    // The one icon edge of a bar with `count` tiles.
    static double iconEdge(BarIconSize iconSize, const BarGeometry& geometry, int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    // rebuild()'s parts: the badge's look and the bar's accessible name; the stack emptied and
    // set along the edge with the badge first (answering how its items are centred across it);
    // the tiles, reusing the widgets of those shown before; the text shown instead of tiles.
    void describe();
    Qt::Alignment restartStack();
    void layTiles(const std::vector<DockTile>& apps, const std::vector<DockTile>& others,
                  Qt::Alignment centred);
    BarTile* makeTile(BarTile::Inputs tileInputs);
    void layEmptyText(bool noTiles, Qt::Alignment centred);

    BarViewServices services_;
    Inputs inputs_;
    std::optional<DockLayout> layout_;
    double edge_ = 48;
    bool endTargeted_ = false;

    QBoxLayout* stack_;
    BarBadge* badge_;
    QWidget* separator_;
    OneLineLabel* emptyText_;
    std::vector<BarTile*> tiles_;  // shown, in order
};

}  // namespace quorvel

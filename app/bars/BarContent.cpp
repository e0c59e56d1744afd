/*
 * Lays out and paints one bar: a badge, tiles with a separator between the two sections, or a
 * short hint. setInputs() stores everything the bar depends on and runs rebuild(), which picks the
 * layout, computes the common icon edge, and then refills the box layout from the badge onwards.
 * Tile widgets survive a rebuild where possible and are matched to the new tiles by identity and
 * label. The tiles report changes of their insertion indicator, but the bar paints it, because it
 * lies in the gap outside the tile.
 */
#include "app/bars/BarContent.h"

#include <QBoxLayout>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "app/bars/BarBadge.h"
#include "app/bars/BarMaterial.h"
#include "app/bars/BarTile.h"
#include "app/bars/TileDragging.h"
#include "app/model/ModelText.h"
#include "app/views/OneLineLabel.h"
#include "app/views/ViewStyle.h"
#include "core/bars/BarPlacement.h"

namespace quorvel {

namespace {

constexpr int spacing = 6;
constexpr int alongPadding = 10;
constexpr int acrossPadding = 6;
constexpr int outerPadding = 3;
constexpr qreal cornerRadius = 16;
constexpr double fixedHorizontal = 170;  // the badge, separator and paddings along the bottom
constexpr double fixedVertical = 70;
constexpr int separatorPadding = 3;

// The thin line between apps and other tiles, standing across the bar, with its padding along
// the bar.
class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("BarSeparator"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // For an edge of 48 the line is 0.8 * 48 = 38.4, rounded to 38, and the widget takes 1 + 2 * 3
    // = 7 along the bar: 7 x 38 along the bottom, 38 x 7 at a side. The line is never shorter than
    // 1, however small the edge.
    void setShape(double edge, bool vertical) {
        const int length = std::max(1, static_cast<int>(std::lround(0.8 * edge)));
        const int along = 1 + 2 * separatorPadding;
        vertical_ = vertical;
        setFixedSize(vertical ? QSize(length, along) : QSize(along, length));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect line = vertical_ ? QRect(0, separatorPadding, width(), 1)
                                     : QRect(separatorPadding, 0, 1, height());
        painter.fillRect(line, ViewStyle::primary(palette(), 0.3));
    }

private:
    bool vertical_ = false;
};

}  // namespace

BarContent::BarContent(BarViewServices services, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("BarContent"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    stack_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    stack_->setSpacing(spacing);
    // The layout dictates the widget's size, so the bar grows and shrinks by itself as tiles come
    // and go.
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    badge_ = new BarBadge(this);
    separator_ = new Separator(this);
    emptyText_ = new OneLineLabel(QString(), this);
    emptyText_->setObjectName(QStringLiteral("BarEmptyText"));
    emptyText_->setFont(ViewStyle::calloutFont());
    ViewStyle::setTextColour(emptyText_, ViewStyle::secondary(palette()));
    TileDragging::attach(this, services_);
    // Has to come last: rebuild() uses the layout, badge, separator and text label made above.
    rebuild();
}

void BarContent::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

void BarContent::setMenu(std::function<QMenu*()> menu) {
    badge_->setMenu(std::move(menu));
}

std::optional<Uuid> BarContent::profileID() const {
    if (inputs_.mirror || !inputs_.profile) return std::nullopt;
    return inputs_.profile->id;
}

// Asks for the explicit hidden flag and not isVisible(), which would also be false while the bar's
// own window is not shown.
bool BarContent::separatorShown() const {
    return !separator_->isHidden();
}

QString BarContent::emptyText() const {
    return emptyText_->isHidden() ? QString() : emptyText_->text();
}

void BarContent::setEndTargeted(bool targeted) {
    if (targeted == endTargeted_) return;
    endTargeted_ = targeted;
    // Only the outline changes: a drag crosses the bar's gaps between tiles, and repainting every
    // tile each time would slow the drag down.
    const int ring = outerPadding + 3;
    update(QRegion(rect()) - QRegion(rect().adjusted(ring, ring, -ring, -ring)));
}

// An empty bar is measured as if it had one tile. The fixed part of the length depends on the
// side, as the badge carries a title only along the bottom.
double BarContent::iconEdge(BarIconSize iconSize, const BarGeometry& geometry, int count) {
    const double preferred = points(iconSize, geometry.dockTileSize);
    const double fixed = geometry.side == DockPosition::bottom ? fixedHorizontal : fixedVertical;
    const double edge = BarPlacement::fittingIconSize(preferred, std::max(count, 1),
                                                      geometry.availableLength, spacing, fixed);
    // Room that is not a number leaves the preferred edge.
    return std::isfinite(edge) ? edge : preferred;
}

// The order matters: layout_ and edge_ are read by the later steps, restartStack() must empty the
// stack before tiles are added, and the hint comes after them. A mirror list wins over a profile
// when both are set.
void BarContent::rebuild() {
    layout_ = inputs_.mirror
                  ? inputs_.mirror
                  : (inputs_.profile ? std::optional(inputs_.profile->layout) : std::nullopt);
    const std::vector<DockTile> apps = layout_ ? layout_->apps() : std::vector<DockTile>{};
    const std::vector<DockTile> others = layout_ ? layout_->others() : std::vector<DockTile>{};
    edge_ =
        iconEdge(inputs_.iconSize, inputs_.geometry, static_cast<int>(apps.size() + others.size()));
    describe();
    const Qt::Alignment centred = restartStack();
    layTiles(apps, others, centred);
    layEmptyText(apps.empty() && others.empty(), centred);
    updateGeometry();
    update();
}

// A row without a profile leaves title and symbol unset, and the badge then falls back to its own
// default symbol and a general accessible name.
void BarContent::describe() {
    BarBadge::Look look;
    if (inputs_.mirror) {
        look.title = ModelText::localized("Dock");
        look.symbol = QStringLiteral("dock.rectangle");
        look.help = ModelText::localized(
            "This bar shows the apps in your Dock and the apps that "
            "are open. Click for the bar’s menu.");
    } else {
        if (inputs_.profile) {
            look.title = QString::fromStdString(inputs_.profile->name);
            look.symbol = QString::fromStdString(inputs_.profile->symbol);
        }
        look.help = ModelText::localized(
            "Choose the profile this row shows. Scrolling on the row "
            "steps through your profiles.");
    }
    look.vertical = vertical();
    badge_->setLook(look);

    if (inputs_.mirror) {
        setAccessibleName(ModelText::localized("Quorvel bar: your Dock’s apps"));
    } else if (inputs_.profile) {
        setAccessibleName(ModelText::localized("Quorvel row: ") +
                          QString::fromStdString(inputs_.profile->name));
    } else {
        setAccessibleName(ModelText::localized("Quorvel row"));
    }
}

Qt::Alignment BarContent::restartStack() {
    // Lay the children out again in order; the widgets themselves stay.
    const bool isVertical = vertical();
    while (stack_->count() > 0) delete stack_->takeAt(0);
    stack_->setDirection(isVertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The outline is painted outerPadding inside the widget, so the margins add it to the inner
    // padding: 10 + 3 = 13 along the bar and 6 + 3 = 9 across it.
    const int along = alongPadding + outerPadding;
    const int across = acrossPadding + outerPadding;
    if (isVertical) {
        stack_->setContentsMargins(across, along, across, along);
    } else {
        stack_->setContentsMargins(along, across, along, across);
    }
    const Qt::Alignment centred = isVertical ? Qt::AlignHCenter : Qt::AlignVCenter;
    stack_->addWidget(badge_, 0, centred);
    return centred;
}

// Runs in three passes: pair tiles with the widgets that already show them, fill the stack in
// order while giving leftover or new widgets to the rest, and retire what remains. The stack must
// already hold the badge and nothing else.
void BarContent::layTiles(const std::vector<DockTile>& apps, const std::vector<DockTile>& others,
                          Qt::Alignment centred) {
    const std::optional<Uuid> profile = profileID();
    // Each item keeps the tile widget that showed it before, wherever it moved, so that a
    // move or an insertion makes no icon again; the others take the widgets left over.
    struct Wanted {
        // Points into the vectors passed by rebuild(), which must stay unchanged while `wanted` is
        // in use.
        const DockTile* tile;
        DockSection section;
        BarTile* widget = nullptr;
    };
    std::vector<Wanted> wanted;
    for (const DockTile& tile : apps) wanted.push_back({&tile, DockSection::apps});
    for (const DockTile& tile : others) wanted.push_back({&tile, DockSection::others});
    // A multimap, because several tiles may share an identity; the label then tells them apart.
    std::unordered_multimap<std::string, BarTile*> spare;
    for (BarTile* tile : tiles_) spare.emplace(tile->inputs().tile.identity(), tile);
    // All exact matches are claimed before any leftover is handed out. Going from A, B to C, A, B,
    // the widgets of A and B stay theirs and C gets a new one; going from A, B to C, B, the widget
    // of A is given C's inputs.
    for (Wanted& item : wanted) {
        auto [first, last] = spare.equal_range(item.tile->identity());
        for (auto it = first; it != last; ++it) {
            if (it->second->inputs().tile.label != item.tile->label) continue;
            item.widget = it->second;
            spare.erase(it);
            break;
        }
    }
    // Taken only now, since the matching pass may have erased the element that was first before.
    auto left = spare.begin();
    std::vector<BarTile*> shown;
    for (Wanted& item : wanted) {
        BarTile::Inputs tileInputs{*item.tile,      item.section, profile,
                                   inputs_.panelID, edge_,        inputs_.geometry.side};
        if (!item.widget && left != spare.end()) item.widget = (left++)->second;
        if (item.widget) {
            item.widget->setInputs(std::move(tileInputs));
        } else {
            item.widget = makeTile(std::move(tileInputs));
        }
        shown.push_back(item.widget);
        // Compares addresses to find the first of the other tiles, so the separator is added
        // exactly once, right before it. front() is reached only for an item from `others`, which
        // is then not empty.
        if (item.section == DockSection::others && item.tile == &others.front()) {
            static_cast<Separator*>(separator_)->setShape(edge_, vertical());
            stack_->addWidget(separator_, 0, centred);
        }
        stack_->addWidget(item.widget, 0, centred);
        // A child made after its parent was shown starts hidden, so new tiles need this.
        item.widget->show();
    }
    // Without other tiles the separator is in no layout after restartStack() and would stay where
    // it last stood unless hidden.
    separator_->setVisible(!others.empty());

    // Tiles no longer wanted leave from the event loop: one of them may be running the handler
    // (its own menu's "Remove from Row") that led here.
    for (; left != spare.end(); ++left) {
        // Deletion waits for the event loop, so the tile is hidden at once to keep it from showing
        // over the new layout.
        left->second->hide();
        left->second->setTargeted(false);
        left->second->deleteLater();
    }
    tiles_ = std::move(shown);
}

BarTile* BarContent::makeTile(BarTile::Inputs tileInputs) {
    auto* tile = new BarTile(services_, std::move(tileInputs), this);
    // Capturing the raw pointer is fine here: the tile is the sender, so the connection ends with
    // it.
    connect(tile, &BarTile::indicatorChanged, this, [this, tile] {
        // The indicator lies in the gap before the tile; only that gap is painted again.
        const QRect frame = tile->geometry();
        // Along the bottom, a 48 x 48 tile at (100, 9) repaints the 6 x 48 strip at (94, 9); on a
        // side bar, one at (9, 100) repaints the 48 x 6 strip at (9, 94).
        update(vertical() ? QRect(frame.x(), frame.y() - spacing, frame.width(), spacing)
                          : QRect(frame.x() - spacing, frame.y(), spacing, frame.height()));
    });
    TileDragging::attach(this, tile, services_);
    return tile;
}

// No layout at all asks for a profile to be saved, and an empty profile invites a drop. An empty
// mirror list shows no text, because profileID() is empty then and nothing can be dropped on the
// bar.
void BarContent::layEmptyText(bool noTiles, Qt::Alignment centred) {
    QString text;
    if (!layout_) {
        text = ModelText::localized("Save a profile to show it here");
    } else if (noTiles && profileID()) {
        text = ModelText::localized("Drop apps here");
    }
    emptyText_->setText(text);
    if (!text.isEmpty()) stack_->addWidget(emptyText_, 0, centred);
    emptyText_->setVisible(!text.isEmpty());
}

void BarContent::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar =
        QRectF(rect()).adjusted(outerPadding, outerPadding, -outerPadding, -outerPadding);
    if (endTargeted_) {
        BarMaterial::draw(painter, palette(), bar, cornerRadius, ViewStyle::accent(palette()), 2);
    } else {
        BarMaterial::draw(painter, palette(), bar, cornerRadius,
                          ViewStyle::primary(palette(), 0.15), 1);
    }

    // Insertion indicators lie in the gap before their tile, outside it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::accent(palette()));
    // A child widget cannot paint beyond its own rectangle, so the bar draws the indicators for
    // its tiles. indicatorRect() is in the tile's coordinates, and adding the tile's position
    // moves it into the bar's.
    for (const BarTile* tile : tiles_) {
        const QRectF indicator = tile->indicatorRect();
        if (indicator.isEmpty()) continue;
        painter.drawRoundedRect(indicator.translated(tile->pos()), 1.5, 1.5);
    }
}

}  // namespace quorvel

/*
 * Lays out and paints one tile and tracks its mouse presses. New inputs arrive through
 * setInputs(), which renews the icon if needed, resizes the tile and ends in followState(); the
 * running and dragging signals lead to followState() directly. The sizes, the dot and the
 * insertion indicator are all derived from edge(), so they stay in step with the icon.
 */
#include "app/bars/BarTile.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/bars/BarState.h"
#include "app/model/AppModel.h"
#include "app/views/TileIcon.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

constexpr int dotSide = 4;
constexpr int dotGap = 2;
constexpr qreal draggedOpacity = 0.35;
constexpr qreal indicatorThickness = 3;
constexpr qreal indicatorShift = 4.5;  // into the 6-point gap before the tile
// Bounds the edge before it is converted to int, so an absurd size cannot overflow or ask for a
// huge icon.
constexpr double largestEdge = 1024;

}  // namespace

BarTile::BarTile(BarViewServices services, Inputs inputs, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("BarTile"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // These signals reach every tile, not just the one concerned, so the update is not forced and
    // followState() does nothing for a tile whose own state is the same.
    connect(&services_.state, &BarState::runningChanged, this, [this] { followState(false); });
    connect(&services_.state, &BarState::draggingChanged, this, [this] { followState(false); });
    setInputs(std::move(inputs));
}

void BarTile::setInputs(Inputs inputs) {
    // The flag makes the first call count as a change even when the inputs equal the default ones;
    // otherwise size and tooltip would never be set.
    const bool changed = !initialised_ || inputs != inputs_;
    initialised_ = true;
    inputs_ = std::move(inputs);
    // Checked on every refresh: a tile's file can go away while its layout stays the same.
    const bool missing = !isSpacer() && inputs_.tile.isMissing(services_.model.locator());
    // The icon shows the item (kind, file, label), wherever it stands in the section.
    const bool iconStale =
        !isSpacer() && (!icon_ || icon_->tile().identity() != inputs_.tile.identity() ||
                        icon_->tile().label != inputs_.tile.label || icon_->iconSize() != edge() ||
                        missing != missing_);
    missing_ = missing;
    if ((isSpacer() || iconStale) && icon_) {
        // The old icon may be painting or under the pointer right now: it goes from the loop.
        icon_->hide();
        // Deleted later but forgotten at once, so the rest of this call already sees a tile
        // without an icon.
        icon_->deleteLater();
        icon_ = nullptr;
    }
    if (iconStale) {
        icon_ = new TileIcon(inputs_.tile, edge(), missing_, this);
        // Clicks, menus and drags belong to the tile, not to its picture.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        icon_->show();
    }
    if (changed) {
        setToolTip(isSpacer() ? QString() : QString::fromStdString(inputs_.tile.label));
        setFixedSize(sizeHint());
        update();
    }
    // Needed even when the icon is kept, because a change of side alone moves it.
    placeIcon();
    // Forced on a change because the accessible name contains the label, which may differ while
    // the running state does not.
    followState(changed);
}

// Rounds up to whole points within 1 and 1024: 47.2 gives 48, 5000 gives 1024, and zero, NaN or
// infinity gives 1.
int BarTile::edge() const {
    double size = inputs_.size;
    if (!std::isfinite(size) || size < 1) size = 1;
    return static_cast<int>(std::ceil(std::min(size, largestEdge)));
}

bool BarTile::running() const {
    return !isSpacer() && services_.state.isRunning(inputs_.tile);
}

// Compares row, profile, section and index together, so the same application shown in another row
// is not faded. A tile without a profile is never the dragged one.
bool BarTile::dragged() const {
    if (!inputs_.profileID) return false;
    const std::optional<BarState::Dragged>& dragging = services_.state.dragging();
    return dragging &&
           *dragging == BarState::Dragged{inputs_.rowID, *inputs_.profileID, inputs_.section,
                                          static_cast<int>(inputs_.tile.index)};
}

void BarTile::followState(bool force) {
    const bool isRunning = running();
    const bool isDragged = dragged();
    // The last seen values are remembered, so a signal about other apps or tiles causes no repaint
    // here.
    if (force || isRunning != wasRunning_) {
        wasRunning_ = isRunning;
        setAccessibleName(accessibleLabel());
        update();
    }
    if (isDragged != wasDragged_) {
        wasDragged_ = isDragged;
        if (isDragged) {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(draggedOpacity);
            // The widget owns the effect; setting another one, or null, deletes it.
            setGraphicsEffect(effect);
        } else {
            setGraphicsEffect(nullptr);
        }
        // indicatorRect() is empty while the tile is dragged, so starting or ending the drag
        // changes what the bar must draw.
        if (targeted_) emit indicatorChanged();
    }
}

QString BarTile::accessibleLabel() const {
    QString label = QString::fromStdString(inputs_.tile.label);
    if (running()) label += QStringLiteral(", running");
    return label;
}

void BarTile::setTargeted(bool targeted) {
    if (targeted == targeted_) return;
    targeted_ = targeted;
    emit indicatorChanged();
}

QRectF BarTile::indicatorRect() const {
    if (!targeted_ || dragged() || isSpacer()) return {};
    const qreal size = edge();
    if (!vertical()) {
        // For a 48-point tile at the bottom, 54 high with its dot, this is x -4.5, y 3, width 3,
        // height 48. The line covers -4.5 to -1.5 and so sits in the middle of the 6-point gap.
        return {-indicatorShift, (height() - size) / 2, indicatorThickness, size};
    }
    return {(width() - size) / 2, -indicatorShift, size, indicatorThickness};
}

QSize BarTile::sizeHint() const {
    const int side = edge();
    if (isSpacer()) {
        // A spacer takes half a tile along the bar, rounded up: 24 by 48 at the bottom for an edge
        // of 48, and 48 by 24 at a side. It has no room for a dot.
        const int half = std::max(1, static_cast<int>(std::ceil(side / 2.0)));
        return vertical() ? QSize(side, half) : QSize(half, side);
    }
    // The dot's room is reserved whether or not the app runs, so starting an app does not shift
    // the bar. An edge of 48 gives 48 by 54 at the bottom.
    const int withDot = side + dotGap + dotSide;
    return vertical() ? QSize(withDot, side) : QSize(side, withDot);
}

// The dot lies on the side nearest the screen's edge and is centred along the tile: for an edge of
// 48, at (22, 50) at the bottom, (0, 22) on the left and (50, 22) on the right.
QRectF BarTile::dotRect() const {
    if (isSpacer()) return {};
    const int side = edge();
    switch (inputs_.side) {
        case DockPosition::left:
            return {0, (side - dotSide) / 2.0, dotSide, dotSide};
        case DockPosition::right:
            return {static_cast<qreal>(side + dotGap), (side - dotSide) / 2.0, dotSide, dotSide};
        case DockPosition::bottom:
            break;
    }
    return {(side - dotSide) / 2.0, static_cast<qreal>(side + dotGap), dotSide, dotSide};
}

void BarTile::placeIcon() {
    if (!icon_) return;
    // On the left the dot comes first, so the icon starts 6 points in; elsewhere it starts at 0
    // and the dot follows it.
    const int x = inputs_.side == DockPosition::left ? dotSide + dotGap : 0;
    icon_->move(x, 0);
}

void BarTile::resizeEvent(QResizeEvent*) {
    placeIcon();
}

void BarTile::paintEvent(QPaintEvent*) {
    if (isSpacer() || !running()) return;  // a clear dot still takes its room
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViewStyle::primary(palette(), 0.75));
    painter.drawEllipse(dotRect());
}

void BarTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !isSpacer()) {
        // Remembers that the press began on this tile; a release counts as a click only if this is
        // set.
        pressedAt_ = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void BarTile::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressedAt_.has_value();
    // Cleared on the release of any button and before click() runs, so one press yields at most
    // one click.
    pressedAt_.reset();
    if (event->button() == Qt::LeftButton && wasPressed) {
        event->accept();
        // Letting go outside the tile cancels the click, though the event is still consumed.
        if (rect().contains(event->position().toPoint())) click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void BarTile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    if (!menu) return;
    event->accept();
    // Not exec(): the menu's actions run after this handler has returned.
    menu->popup(event->globalPos());
}

}  // namespace quorvel

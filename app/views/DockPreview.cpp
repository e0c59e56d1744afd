/*
 * Builds a row of tiles once, in the constructor, inside a scroll area whose scroll bars stay
 * hidden. The strip takes its size from its layout and gives the preview its fixed height, while
 * the horizontal bar, though not shown, holds the scroll position. Wheel events move that bar; its
 * signals, and each resize, lead to showFades(), which decides which edge overlays are visible.
 */
#include "app/views/DockPreview.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/model/ModelText.h"
#include "app/views/PlainText.h"
#include "app/views/TileIcon.h"
#include "app/views/ViewStyle.h"

namespace quorvel {

namespace {

constexpr int spacing = 6;
constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 9;
constexpr int outerPadding = 1;
constexpr qreal stripRadius = 16;
constexpr qreal fadeWidth = 0.8;  // of an icon

// The thin line between the apps and the other tiles.
class Divider : public QWidget {
public:
    Divider(qreal iconSize, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("divider"));
        // The line is 1 wide with 4 free on each side, which paintEvent() counts on when it draws
        // at x = 4. An icon size of 48 gives a widget 9 wide and 44 high.
        setFixedSize(1 + 2 * 4, qCeil(0.9 * iconSize));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(4, 0, 1, height()), ViewStyle::secondary(palette(), 0.5));
    }
};

// Over one edge of the strip's room: the background the preview stands on, growing from clear to
// solid towards the edge, so that a tile cut there fades out instead of ending in a hard line.
class EdgeFade : public QWidget {
public:
    EdgeFade(Qt::Edge edge, QWidget* parent) : QWidget(parent), edge_(edge) {
        setObjectName(edge == Qt::LeftEdge ? QStringLiteral("leadingFade")
                                           : QStringLiteral("trailingFade"));
        // The overlay lies on top of the tiles, so the pointer has to reach through it to their
        // tool tips.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // An explicit hide keeps the overlay from appearing with its parent before showFades()
        // asks for it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QColor solid = palette().color(QPalette::Window);
        QColor clear = solid;
        clear.setAlpha(0);
        const bool left = edge_ == Qt::LeftEdge;
        // The gradient runs from the inner side to the outer edge: from width() to 0 for the left
        // fade, from 0 to width() for the right one.
        QLinearGradient fade(left ? width() : 0, 0, left ? 0 : width(), 0);
        fade.setColorAt(0, clear);
        // Solid already at 85 percent: of a fade 40 wide, the outer 6 cover the tile completely.
        fade.setColorAt(0.85, solid);
        fade.setColorAt(1, solid);
        QPainter(this).fillRect(rect(), fade);
    }

private:
    Qt::Edge edge_;
};

// The row of items on its rounded, faintly tinted background.
class Strip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The extra half puts the outline, 1 wide, on pixel centres; on whole coordinates
        // antialiasing would smear it over two rows.
        const QRectF shape = QRectF(rect()).adjusted(outerPadding + 0.5, outerPadding + 0.5,
                                                     -outerPadding - 0.5, -outerPadding - 0.5);
        painter.setPen(QPen(ViewStyle::primary(palette(), 0.12), 1));
        painter.setBrush(ViewStyle::primary(palette(), 0.07));
        painter.drawRoundedRect(shape, stripRadius, stripRadius);
    }
};

}  // namespace

// The layout and the locator are read here and not kept, so a changed layout needs a new preview.
// An icon size of zero or less becomes 1, which keeps the tile sizes positive. The fades are
// children of the scroll area and not of the strip, so they stay in place while the strip moves.
DockPreview::DockPreview(const DockLayout& layout, const FileLocator& locator, qreal iconSize,
                         QWidget* parent)
    : QScrollArea(parent),
      iconSize_(iconSize > 0 ? iconSize : 1),
      leadingFade_(new EdgeFade(Qt::LeftEdge, this)),
      trailingFade_(new EdgeFade(Qt::RightEdge, this)) {
    setAccessibleName(ModelText::localized("Dock preview"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);

    auto* strip = new Strip;
    auto* row = new QHBoxLayout(strip);
    row->setSpacing(spacing);
    row->setContentsMargins(horizontalPadding + outerPadding, verticalPadding + outerPadding,
                            horizontalPadding + outerPadding, verticalPadding + outerPadding);
    // With setWidgetResizable(false) the scroll area leaves the strip's size alone, so the strip's
    // own layout has to set it.
    row->setSizeConstraint(QLayout::SetFixedSize);

    auto addTile = [&](const DockTile& tile) {
        if (tile.kind == DockTile::Kind::spacer) {
            auto* gap = new QWidget(strip);
            gap->setObjectName(QStringLiteral("spacer"));
            gap->setFixedSize(qCeil(0.5 * iconSize_), qCeil(iconSize_));
            row->addWidget(gap, 0, Qt::AlignVCenter);
            return;
        }
        auto* icon = new TileIcon(tile, iconSize_, tile.isMissing(locator), strip);
        icon->setToolTip(PlainText::toolTip(QString::fromStdString(tile.label)));
        row->addWidget(icon, 0, Qt::AlignVCenter);
    };
    for (const DockTile& tile : layout.apps()) addTile(tile);
    const std::vector<DockTile> others = layout.others();
    if (!others.empty()) {
        row->addWidget(new Divider(iconSize_, strip), 0, Qt::AlignVCenter);
        for (const DockTile& tile : others) addTile(tile);
    }
    // Has to come before the height is read below: the strip has not been shown yet, so its layout
    // may not have sized it.
    strip->adjustSize();
    setWidget(strip);
    setFixedHeight(strip->height());

    QScrollBar* bar = horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &DockPreview::showFades);
    // The range can change while the value stays, which also alters whether the strip goes on past
    // the trailing edge.
    connect(bar, &QScrollBar::rangeChanged, this, &DockPreview::showFades);
}

void DockPreview::wheelEvent(QWheelEvent* event) {
    // The strip only scrolls sideways, so an ordinary wheel moves it sideways too.
    const QPoint delta = event->angleDelta();
    // A sideways delta wins over a vertical one. A usual wheel notch is 120, which moves the bar
    // by 120 / 40 = 3 single steps, backwards when the delta is positive.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - step * bar->singleStep() / 40);
    // setValue() clamps to the range, so at either end the value stays as it was and the event
    // passes on to the parent, which may scroll instead.
    event->setAccepted(bar->value() != before);
}

void DockPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    const QRect room = viewport()->geometry();
    // At most half the room, so the two fades do not overlap. With icons of 48 a fade is 39 wide,
    // but 30 in a room of 60.
    const int width = std::min(qCeil(fadeWidth * iconSize_), room.width() / 2);
    leadingFade_->setGeometry(room.left(), room.top(), width, room.height());
    // QRect::right() is the last column inside, hence the + 1 to end flush with the viewport.
    trailingFade_->setGeometry(room.right() + 1 - width, room.top(), width, room.height());
    // Needed besides the bar's signals, since a resize need not change its value or range.
    showFades();
}

void DockPreview::showFades() {
    // A fade says the strip goes on past that edge; where it ends, its last tile shows whole.
    const QScrollBar* bar = horizontalScrollBar();
    leadingFade_->setVisible(bar->value() > bar->minimum());
    trailingFade_->setVisible(bar->value() < bar->maximum());
    // The fades are siblings of the viewport and must stay above it to cover the strip.
    leadingFade_->raise();
    trailingFade_->raise();
}

QSize DockPreview::sizeHint() const {
    const QWidget* strip = widget();
    return strip ? strip->size() : QSize();
}

}  // namespace quorvel

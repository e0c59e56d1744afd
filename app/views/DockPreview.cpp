#include "app/views/DockPreview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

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

// The thin line between the apps and the other tiles.
class Divider : public QWidget {
public:
    Divider(qreal iconSize, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("divider"));
        setFixedSize(1 + 2 * 4, qCeil(0.9 * iconSize));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(4, 0, 1, height()), ViewStyle::secondary(palette(), 0.5));
    }
};

// The row of items on its rounded, faintly tinted background.
class Strip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(rect()).adjusted(outerPadding + 0.5, outerPadding + 0.5,
                                                     -outerPadding - 0.5, -outerPadding - 0.5);
        painter.setPen(QPen(ViewStyle::primary(palette(), 0.12), 1));
        painter.setBrush(ViewStyle::primary(palette(), 0.07));
        painter.drawRoundedRect(shape, stripRadius, stripRadius);
    }
};

}  // namespace

DockPreview::DockPreview(const DockLayout& layout, const FileLocator& locator, qreal iconSize,
                         QWidget* parent)
    : QScrollArea(parent), iconSize_(iconSize > 0 ? iconSize : 1) {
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
    strip->adjustSize();
    setWidget(strip);
    setFixedHeight(strip->height());
}

void DockPreview::wheelEvent(QWheelEvent* event) {
    // The strip only scrolls sideways, so an ordinary wheel moves it sideways too.
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - step * bar->singleStep() / 40);
    event->setAccepted(bar->value() != before);
}

QSize DockPreview::sizeHint() const {
    const QWidget* strip = widget();
    return strip ? strip->size() : QSize();
}

}  // namespace quorvel

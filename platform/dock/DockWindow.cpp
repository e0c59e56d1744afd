/*
 * Turns a Dock layout into a painted strip of tiles and, on X11, tells the window manager what it
 * is. The constructor resolves each tile's icon and label once. place() then measures the tiles,
 * sets the shrink factor and the geometry, and writes the X11 properties; it can run again
 * whenever the screen changes. paintEvent() walks the same tiles with the same extentOf() that
 * place() measured with, so drawing and window length agree. The shared state is tiles_, tileSize_
 * and scale_.
 */
#include "DockWindow.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "DockStrip.h"
#include "platform/AppBundle.h"
#include "platform/BundleDirectory.h"
#include "platform/SymbolIcons.h"
#include "platform/SystemFileIcons.h"
#include "platform/X11Atoms.h"

namespace quorvel {

namespace {

constexpr int margin = 8;   // before the first and after the last tile
constexpr int iconTop = 4;  // space above each icon
constexpr int tilePadding = 12;
constexpr int dividerExtent = 17;
const QColor background(228, 228, 232);
const QColor foreground(30, 30, 32);

// Gives an empty string for a missing URL or one that is not a file URL, so callers need no
// separate check.
QString localPath(const std::optional<Url>& url) {
    if (!url || !url->isFileUrl()) return {};
    return QString::fromStdString(url->standardizedPath());
}

}  // namespace

DockWindow::DockWindow(const DockLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowStaysOnTopHint),
      layout_(layout),
      tileSize_(DockStrip::usableTileSize(layout.tileSize())) {
    setWindowTitle(QStringLiteral("Dock"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Read for this window only: the tiles are made once.
    const SystemFileIcons fileIcons;
    const BundleDirectory applications = BundleDirectory::fromEnvironment();
    for (const DockTile& tile : layout_.apps())
        tiles_.push_back(makeTile(tile, fileIcons, applications));
    const std::vector<DockTile> others = layout_.others();
    // The divider is added only when something follows it, so a layout of apps alone ends at its
    // last app.
    if (!others.empty()) tiles_.push_back({QIcon(), QString(), true});
    for (const DockTile& tile : others) tiles_.push_back(makeTile(tile, fileIcons, applications));
}

DockWindow::Tile DockWindow::makeTile(const DockTile& tile, const FileIcons& fileIcons,
                                      const BundleDirectory& applications) {
    Tile made;
    made.label = QString::fromStdString(tile.label);
    // A tile without a label takes its name from the URL's last component, less the extension.
    if (made.label.isEmpty() && tile.url) {
        made.label = QString::fromStdString(tile.url->lastComponentWithoutExtension());
    }
    const QString path = localPath(tile.url);
    switch (tile.kind) {
        case DockTile::Kind::spacer:
            // The fallback above may have filled the label. The icon stays null, which is how
            // extentOf() and paintEvent() recognise a spacer.
            made.label.clear();
            return made;
        case DockTile::Kind::url:
            made.icon = SymbolIcons::icon(QStringLiteral("globe"));
            return made;
        case DockTile::Kind::app: {
            // An existing folder at the tile's path wins. Only when there is none is the bundle
            // identifier looked up, so an app that has moved can still show its icon; if both
            // fail, a placeholder symbol stands in.
            QString bundle = QFileInfo(path).isDir() ? path : QString();
            if (bundle.isEmpty() && tile.bundleID) {
                if (auto found = applications.find(QString::fromStdString(*tile.bundleID))) {
                    bundle = found->path;
                }
            }
            made.icon = bundle.isEmpty()
                            ? SymbolIcons::icon(QStringLiteral("questionmark.app.dashed"))
                            : fileIcons.icon(bundle);
            return made;
        }
        case DockTile::Kind::folder:
        case DockTile::Kind::file:
        case DockTile::Kind::other:
            made.icon = fileIcons.icon(path);
            if (made.icon.isNull()) {
                made.icon = SymbolIcons::icon(tile.kind == DockTile::Kind::folder
                                                  ? QStringLiteral("folder.badge.questionmark")
                                                  : QStringLiteral("questionmark"));
            }
            return made;
    }
    return made;
}

int DockWindow::extentOf(const Tile& tile) const {
    // Must come before the null icon test, because a divider has no icon either and would be
    // measured as a spacer.
    if (tile.divider) return dividerExtent;
    const bool horizontal = layout_.position() == DockPosition::bottom;
    if (tile.icon.isNull()) return static_cast<int>(tileSize_ / 2);
    // Along the bottom edge a tile of 48 takes 48 + 12 = 60. On a side edge the sum comes to the
    // strip's thickness, 48 + (71 - 48) = 71, which leaves room for the label below the icon. A
    // spacer takes 24 at either edge.
    return static_cast<int>(tileSize_) +
           (horizontal ? tilePadding
                       : DockStrip::thickness(tileSize_) - static_cast<int>(tileSize_));
}

int DockWindow::neededLength() const {
    int length = 2 * margin;
    for (const Tile& tile : tiles_) length += extentOf(tile);
    // A layout without tiles still gets room for one: at size 48 the length is 64, not 16.
    return std::max(length, static_cast<int>(tileSize_) + 2 * margin);
}

void DockWindow::place() {
    // Without a screen the window keeps its previous geometry and scale.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const DockPosition edge = layout_.position();
    const QRect area = screen->geometry();
    const int available = edge == DockPosition::bottom ? area.width() : area.height();
    const int needed = neededLength();
    // Tiles shrink to fit but never grow. Forty app tiles of 60 need 16 + 2400 = 2416; on a 1920
    // wide screen the scale is about 0.795, so 48 unit icons are drawn at 38.
    scale_ = needed > available ? static_cast<double>(available) / needed : 1.0;

    const DockStrip strip = DockStrip::place(screen->virtualGeometry(), area, edge, tileSize_,
                                             needed, layout_.autohide());
    setGeometry(strip.frame);
    // Makes the native window exist even while it is not shown, so the properties below have a
    // window to go on before it is mapped.
    create();
    std::array<quint32, 12> strut = strip.strut;
    for (quint32& value : strut) {
        // Qt's geometry is in device-independent units while the strut is in X11 pixels: at a
        // ratio of 1.5, a thickness of 71 becomes 107.
        value = static_cast<quint32>(std::lround(value * screen->devicePixelRatio()));
    }
    setX11Properties(strut, strip.reserves);
    update();
}

void DockWindow::setX11Properties(const std::array<quint32, 12>& strut, bool reserves) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // On a platform other than X11 there is no such interface, and the window does without type
    // and strut.
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t window = static_cast<xcb_window_t>(winId());

    const xcb_atom_t type = X11Atoms::intern(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = X11Atoms::intern(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1,
                        &dock);
    const xcb_atom_t partial = X11Atoms::intern(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = X11Atoms::intern(connection, "_NET_WM_STRUT");
    if (reserves) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, partial, XCB_ATOM_CARDINAL,
                            32, 12, strut.data());
        // Older window managers read only the first four values.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, plain, XCB_ATOM_CARDINAL, 32,
                            4, strut.data());
    } else {
        // place() runs repeatedly, so a strut left from an earlier call has to be taken away
        // explicitly.
        xcb_delete_property(connection, window, partial);
        xcb_delete_property(connection, window, plain);
    }
    // xcb buffers requests; without the flush they could sit unsent until something else flushes
    // the connection.
    xcb_flush(connection);
}

void DockWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);

    const bool horizontal = layout_.position() == DockPosition::bottom;
    const int across = horizontal ? height() : width();
    const int iconSize = static_cast<int>(tileSize_ * scale_);
    QFont font = painter.font();
    // The text shrinks more slowly than the tiles and stops at 8 pixels: scale 0.7 gives 9, scale
    // 0.5 gives 8.
    font.setPixelSize(std::max(8, static_cast<int>(10 * std::min(1.0, scale_ + 0.2))));
    painter.setFont(font);

    double position = margin * scale_;
    for (const Tile& tile : tiles_) {
        const int extent = static_cast<int>(extentOf(tile) * scale_);
        const int start = static_cast<int>(position);
        const QRect cell =
            horizontal ? QRect(start, 0, extent, across) : QRect(0, start, across, extent);
        // The position advances by the unrounded extent, so truncation does not add up along the
        // strip. At scale 0.795 the first 60 unit tiles start at 6, 54 and 101, though each cell
        // is 47 wide.
        position += extentOf(tile) * scale_;
        // Tested before the null icon, which a divider has as well; otherwise its line would never
        // be drawn.
        if (tile.divider) {
            painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
            const QPoint c = cell.center();
            if (horizontal) {
                painter.drawLine(c.x(), 6, c.x(), across - 6);
            } else {
                painter.drawLine(6, c.y(), across - 6, c.y());
            }
            painter.setPen(Qt::NoPen);
            continue;
        }
        if (tile.icon.isNull()) continue;  // a spacer
        const QRect iconRect(cell.x() + (cell.width() - iconSize) / 2,
                             cell.y() + static_cast<int>(iconTop * scale_), iconSize, iconSize);
        tile.icon.paint(&painter, iconRect);
        // The label gets what is left below the icon: in a cell 71 high with a 48 icon starting at
        // 4, that is 19. Text too wide for the cell is elided.
        const QRect labelRect(cell.x() + 1, iconRect.bottom() + 1, cell.width() - 2,
                              cell.bottom() - iconRect.bottom());
        painter.setPen(foreground);
        painter.drawText(
            labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(tile.label, Qt::ElideRight, labelRect.width()));
        painter.setPen(Qt::NoPen);
    }
}

}  // namespace quorvel

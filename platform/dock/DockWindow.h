#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

#include "core/dock/DockLayout.h"

namespace quorvel {

class BundleDirectory;
class FileIcons;

// The stand-in Dock's one window: the tiles of a Dock layout in a strip at the layout's edge of
// the primary screen, typed as a dock for the window manager.
class DockWindow : public QWidget {
    Q_OBJECT

public:
    explicit DockWindow(const DockLayout& layout, QWidget* parent = nullptr);

    // Places the window and, on X11, marks it as a dock and reserves its strip.
    void place();
    // Whether the layout asks the Dock to hide itself ("autohide").
    bool hidesItself() const { return layout_.autohide(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tile {
        QIcon icon;  // null for a spacer
        QString label;
        bool divider = false;  // the line between apps and others
    };

    static Tile makeTile(const DockTile& tile, const FileIcons& fileIcons,
                         const BundleDirectory& applications);
    int extentOf(const Tile& tile) const;
    int neededLength() const;
    void setX11Properties(const std::array<quint32, 12>& strut, bool reserves);

    DockLayout layout_;
    std::vector<Tile> tiles_;
    double tileSize_;
    double scale_ = 1.0;  // below 1 when the tiles do not fit along the edge
};

}  // namespace quorvel

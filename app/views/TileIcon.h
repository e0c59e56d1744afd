#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include "core/dock/DockTile.h"

namespace quorvel {

// The square icon of one Dock tile: the icon of its file, or a placeholder when there is none,
// or a dashed outline with a question mark when the tile's file and app are not on this
// computer. The accessible name is the tile's label.
class TileIcon : public QWidget {
    Q_OBJECT

public:
    enum class Content {
        missing,      // dashed outline and "questionmark"
        image,        // the file's own icon
        placeholder,  // a faded square with "globe" (links) or "app.dashed" (the rest)
    };

    // `size` is the side in points; `missing` wins over any icon the file has.
    TileIcon(DockTile tile, qreal size, bool missing, QWidget* parent = nullptr);

    const DockTile& tile() const { return tile_; }
    qreal iconSize() const { return size_; }
    Content content() const { return content_; }
    // The symbol drawn on a placeholder or a missing tile; empty for an image.
    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockTile tile_;
    qreal size_;
    Content content_;
    QString symbol_;
    QIcon image_;
};

}  // namespace quorvel

#pragma once

#include <QScrollArea>

#include "core/dock/DockLayout.h"

namespace quorvel {

class FileLocator;

// A horizontal strip of a layout's tiles: the apps, then, when there are any, a divider and the
// other tiles. Spacers take half an icon's width; a tile whose file and app are gone shows as
// missing. Scrolls sideways when the strip is wider than its room, with the ordinary wheel too,
// and fades out at each edge where it goes on.
class DockPreview : public QScrollArea {
    Q_OBJECT

public:
    DockPreview(const DockLayout& layout, const FileLocator& locator, qreal iconSize,
                QWidget* parent = nullptr);

    qreal iconSize() const { return iconSize_; }
    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFades();

    qreal iconSize_;
    QWidget* leadingFade_;
    QWidget* trailingFade_;
};

}  // namespace quorvel

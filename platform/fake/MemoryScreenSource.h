#pragma once

#include <vector>

#include "platform/ScreenSource.h"

namespace quorvel {

// Screens held in memory, for tests: set them and `changed` fires.
class MemoryScreenSource : public ScreenSource {
    Q_OBJECT

public:
    explicit MemoryScreenSource(std::vector<ScreenInfo> screens = {}, QObject* parent = nullptr)
        : ScreenSource(parent), screens_(std::move(screens)) {}

    std::vector<ScreenInfo> screens() const override {
        ++reads_;
        return screens_;
    }
    // The primary screen sits at `primaryOrigin` of Qt's global coordinates.
    ScreenCoordinates coordinates() const override {
        if (screens_.empty()) return ScreenCoordinates(QRect(primaryOrigin_, QSize(0, 0)));
        const Rect& frame = screens_.front().area.frame;
        return ScreenCoordinates(QRect(
            primaryOrigin_, QSize(static_cast<int>(frame.width), static_cast<int>(frame.height))));
    }
    void setPrimaryOrigin(QPoint origin) { primaryOrigin_ = origin; }
    void setScreens(std::vector<ScreenInfo> screens) {
        screens_ = std::move(screens);
        emit changed();
    }
    // How many times the list was read.
    int reads() const { return reads_; }

    // A screen of `frame` whose visible frame gives up `bottomInset` points at the bottom.
    static ScreenInfo screen(const QString& name, const Rect& frame, double bottomInset = 0) {
        ScreenInfo info;
        info.name = name;
        info.area.frame = frame;
        info.area.visible = {frame.x, frame.y + bottomInset, frame.width,
                             frame.height - bottomInset};
        return info;
    }

private:
    std::vector<ScreenInfo> screens_;
    QPoint primaryOrigin_;
    mutable int reads_ = 0;
};

}  // namespace quorvel

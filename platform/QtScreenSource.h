#pragma once

#include "platform/ScreenSource.h"

class QScreen;

namespace quorvel {

class DockPlace;

// Qt's screens, the primary first. The visible frame of the primary screen leaves out the
// Dock's reserved strip (from `dock`); a desktop panel's strut is never taken for the Dock.
class QtScreenSource : public ScreenSource {
    Q_OBJECT

public:
    explicit QtScreenSource(DockPlace& dock, QObject* parent = nullptr);

    std::vector<ScreenInfo> screens() const override;
    ScreenCoordinates coordinates() const override { return ScreenCoordinates::current(); }

private:
    void watch(QScreen* screen);

    DockPlace& dock_;
};

}  // namespace quorvel

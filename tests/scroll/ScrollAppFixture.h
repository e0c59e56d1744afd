#pragma once

#include <memory>
#include <optional>

#include "app/scroll/DockScrollCardPresenter.h"
#include "app/scroll/DockScrollController.h"
#include "platform/scroll/InputMonitoringPermission.h"
#include "tests/scroll/MemoryScrollTap.h"
#include "tests/scroll/ScrollTestSupport.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {

// A permission the test grants or withholds; counts how often it was asked.
class MemoryInputMonitoringPermission : public InputMonitoringPermission {
public:
    bool granted = false;
    bool grantOnRequest = false;
    mutable int preflights = 0;
    int requests = 0;
    bool preflight() const override {
        ++preflights;
        return granted;
    }
    bool request() override {
        ++requests;
        if (grantOnRequest) granted = true;
        return granted;
    }
};

// A card that records what the controller did with it.
class MemoryCardPresenter : public DockScrollCardPresenter {
public:
    int shows = 0;
    int places = 0;
    int hides = 0;
    bool showing = false;
    std::function<void()> onCancel;
    void show() override {
        ++shows;
        showing = true;
    }
    void place() override { ++places; }
    void hide() override {
        ++hides;
        showing = false;
    }
    bool isShowing() const override { return showing; }
    void setOnCancel(std::function<void()> cancel) override { onCancel = std::move(cancel); }
};

// The scroll controller over a real model (three profiles A, B, C; the Dock shows A), an
// in-memory tap, permission and card, a hand-set clock and a Dock band at the bottom.
class ScrollAppFixture : public WindowsFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // Makes the controller over the present settings.
    DockScrollController& makeController();
    DockScrollController& controller() { return *controller_; }
    void setScrollOverDock(bool on);
    // The settings JSON as stored in the user defaults.
    nlohmann::json storedSettings() const;
    // One wheel notch over the Dock at the clock's time.
    void notch(double deltaY = -1);

    Uuid a, b, c;
    double now = 100;
    int areaReads = 0;
    std::optional<Rect> area = Rect{0, 830, 1440, 70};
    std::shared_ptr<MemoryScrollTap> tap = std::make_shared<MemoryScrollTap>();
    std::shared_ptr<MemoryInputMonitoringPermission> permission =
        std::make_shared<MemoryInputMonitoringPermission>();
    std::shared_ptr<MemoryCardPresenter> card = std::make_shared<MemoryCardPresenter>();
    std::unique_ptr<DockScrollController> controller_;
};

}  // namespace quorvel::test

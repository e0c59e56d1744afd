#pragma once

#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "app/scroll/DockScrollCardPresenter.h"
#include "app/scroll/DockScrollPanel.h"

namespace quorvel {

class AppModel;
class DockScrollCard;

class DockScrollState;
class EscapeKeyGrab;

// The card's real window: a DockScrollPanel holding a DockScrollCard, made on the first show and
// kept. While it shows, Escape is grabbed on the root window, so Esc cancels although the card
// never takes focus.
class DockScrollCardWindow : public DockScrollCardPresenter {
public:
    // The card's frame in Qt's global coordinates for its size; none leaves it where it is.
    using FrameFor = std::function<std::optional<QRect>(QSize)>;

    DockScrollCardWindow(DockScrollState& state, AppModel& model, FrameFor frameFor);
    ~DockScrollCardWindow() override;

    void show() override;
    void prepare() override;
    void place() override;
    void hide() override;
    bool isShowing() const override;
    void setOnCancel(std::function<void()> onCancel) override;

    DockScrollPanel* panel() const { return panel_; }
    DockScrollCard* card() const { return card_; }

private:
    void cancel();

    DockScrollState& state_;
    AppModel& model_;
    FrameFor frameFor_;
    QPointer<DockScrollPanel> panel_;
    DockScrollCard* card_ = nullptr;
    std::unique_ptr<EscapeKeyGrab> escape_;
    std::function<void()> onCancel_;
};

}  // namespace quorvel

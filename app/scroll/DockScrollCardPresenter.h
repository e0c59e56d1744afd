#pragma once

#include <functional>

namespace quorvel {

// The card's window as the scroll controller drives it: made on the first show and kept.
class DockScrollCardPresenter {
public:
    virtual ~DockScrollCardPresenter() = default;
    // Places the card and brings it in front when it is not showing.
    virtual void show() = 0;
    // Makes the window ahead of the first show (while scrolling over the Dock is on), so that
    // the first notch's card comes as quickly as the next ones.
    virtual void prepare() {}
    // Follows the Dock and the rows while the card shows; sets the frame only when it changed.
    virtual void place() = 0;
    virtual void hide() = 0;
    virtual bool isShowing() const = 0;
    // Esc while the card shows.
    virtual void setOnCancel(std::function<void()> onCancel) = 0;
};

}  // namespace quorvel

#pragma once

#include <functional>

namespace quorvel {

// What the "Close Window" command does. Run on the main thread only.
struct CloseWindowAction {
    std::function<void()> run;

    explicit CloseWindowAction(std::function<void()> action) : run(std::move(action)) {}

    // The key window closes as if its close button were clicked (it may refuse); nothing
    // happens while no window is key.
    static const CloseWindowAction& performClose();

    // The close goes through the shared close guard (CloseGuard::closeKeyWindow).
    static const CloseWindowAction& guarded();
};

}  // namespace quorvel

#pragma once

#include <QString>
#include <functional>

namespace quorvel {

// How a view opens and closes the application's windows by identifier, handed in so that a
// test can watch what the view asks for.
struct WindowCommands {
    std::function<void(const QString& id)> open;
    std::function<void(const QString& id)> close;
};

}  // namespace quorvel

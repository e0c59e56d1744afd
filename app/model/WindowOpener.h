#pragma once

#include <QString>

namespace quorvel {

// Shows one of the application's windows by identifier ("welcome", "main", "settings", "help").
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    virtual void openWindow(const QString& id) = 0;
};

}  // namespace quorvel

#include "platform/fake/MemoryWindowFocus.h"

namespace quorvel {

void MemoryWindowFocus::removeWindows(qint64 pid) {
    withWindows_.remove(pid);
    if (active_ == pid) active_.reset();
}

std::optional<qint64> MemoryWindowFocus::activeWindowPid() const {
    if (!available_) return std::nullopt;
    return active_;
}

bool MemoryWindowFocus::activate(qint64 pid) {
    activations_.push_back(pid);
    if (!available_ || !withWindows_.contains(pid)) return false;
    active_ = pid;
    return true;
}

}  // namespace quorvel

/*
 * Models focus with sets of process ids: those with windows, those hidden and the one active.
 * While unavailable, queries and actions report nothing or false.
 */
#include "platform/fake/MemoryWindowFocus.h"

namespace quorvel {

void MemoryWindowFocus::removeWindows(qint64 pid) {
    withWindows_.remove(pid);
    hidden_.remove(pid);
    if (active_ == pid) active_.reset();
}

std::optional<qint64> MemoryWindowFocus::activeWindowPid() const {
    if (!available_) return std::nullopt;
    return active_;
}

bool MemoryWindowFocus::activate(qint64 pid) {
    // Logged before the checks, so failed attempts count too.
    activations_.push_back(pid);
    if (!available_ || !withWindows_.contains(pid)) return false;
    active_ = pid;
    return true;
}

void MemoryWindowFocus::setHidden(qint64 pid, bool hidden) {
    // Only a process with a window can be hidden; for others the call clears the mark.
    if (hidden && withWindows_.contains(pid)) {
        hidden_.insert(pid);
    } else {
        hidden_.remove(pid);
    }
}

bool MemoryWindowFocus::isHidden(const std::vector<qint64>& pids) const {
    if (!available_) return false;
    bool anyWindow = false;
    for (qint64 pid : pids) {
        // Processes without windows are skipped; one visible process makes the answer false, and a
        // list with no windows at all is not hidden.
        if (!withWindows_.contains(pid)) continue;
        anyWindow = true;
        if (!hidden_.contains(pid)) return false;
    }
    return anyWindow;
}

bool MemoryWindowFocus::unhide(const std::vector<qint64>& pids) {
    if (!available_) return false;
    bool shown = false;
    // remove() stands first so that every id is unhidden, even after one has succeeded.
    for (qint64 pid : pids) shown = hidden_.remove(pid) || shown;
    return shown;
}

}  // namespace quorvel

#pragma once

#include <QSet>
#include <vector>

#include "platform/WindowFocus.h"

namespace quorvel {

// Window focus held in memory, for tests and for sessions without a window system: processes
// "have a window" once given one, and activating such a process makes it the active one.
class MemoryWindowFocus : public WindowFocus {
public:
    explicit MemoryWindowFocus(bool available = true) : available_(available) {}

    void addWindow(qint64 pid) { withWindows_.insert(pid); }
    void removeWindows(qint64 pid);
    void setActivePid(std::optional<qint64> pid) { active_ = pid; }
    void setHidden(qint64 pid, bool hidden);
    // Every process an activation was asked for, in order, whether or not it worked.
    const std::vector<qint64>& activations() const { return activations_; }

    bool canReadActiveWindow() const override { return available_; }
    std::optional<qint64> activeWindowPid() const override;
    bool canActivate() const override { return available_; }
    bool activate(qint64 pid) override;
    bool canTellHidden() const override { return available_; }
    bool isHidden(const std::vector<qint64>& pids) const override;
    bool canUnhide() const override { return available_; }
    bool unhide(const std::vector<qint64>& pids) override;

private:
    bool available_;
    QSet<qint64> withWindows_;
    QSet<qint64> hidden_;
    std::optional<qint64> active_;
    std::vector<qint64> activations_;
};

}  // namespace quorvel

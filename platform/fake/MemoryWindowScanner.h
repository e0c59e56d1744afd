#pragma once

#include <vector>

#include "platform/WindowScanner.h"

namespace quorvel {

// A window list held in memory, for tests.
class MemoryWindowScanner : public WindowScanner {
public:
    explicit MemoryWindowScanner(bool readable = true) : readable_(readable) {}
    // Says when the windows are set again, as a scanner following events does.
    void setTellsChanges(bool tells) { tells_ = tells; }
    void setWindows(std::vector<ScannedWindow> windows) {
        const bool cameOrWent = windows.size() != windows_.size();
        windows_ = std::move(windows);
        if (tells_ && handler_) handler_(cameOrWent);
    }
    void setReadable(bool readable) { readable_ = readable; }
    int scans() const { return scans_; }

    bool canScan() const override { return readable_; }
    std::optional<std::vector<ScannedWindow>> scan() const override {
        ++scans_;
        if (!readable_) return std::nullopt;
        return windows_;
    }
    bool tellsChanges() const override { return tells_; }
    void setChangeHandler(ChangeHandler handler) override { handler_ = std::move(handler); }

private:
    bool readable_;
    bool tells_ = false;
    ChangeHandler handler_;
    std::vector<ScannedWindow> windows_;
    mutable int scans_ = 0;
};

}  // namespace quorvel

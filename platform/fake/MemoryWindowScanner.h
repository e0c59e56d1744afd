#pragma once

#include <vector>

#include "platform/WindowScanner.h"

namespace quorvel {

// A window list held in memory, for tests.
class MemoryWindowScanner : public WindowScanner {
public:
    explicit MemoryWindowScanner(bool readable = true) : readable_(readable) {}
    void setWindows(std::vector<ScannedWindow> windows) { windows_ = std::move(windows); }
    void setReadable(bool readable) { readable_ = readable; }
    int scans() const { return scans_; }

    bool canScan() const override { return readable_; }
    std::optional<std::vector<ScannedWindow>> scan() const override {
        ++scans_;
        if (!readable_) return std::nullopt;
        return windows_;
    }

private:
    bool readable_;
    std::vector<ScannedWindow> windows_;
    mutable int scans_ = 0;
};

}  // namespace quorvel

/*
 * Keeps the badge label in a public field that tests can read and preset directly.
 */
#pragma once

#include "update-banner/BadgeSink.h"

namespace quorvel::test {

// The badge kept in memory.
class MemoryBadgeSink : public BadgeSink {
public:
    std::optional<QString> badgeLabel() const override { return label; }
    void setBadgeLabel(const std::optional<QString>& newLabel) override {
        // An empty label is stored as no label.
        label = (newLabel && !newLabel->isEmpty()) ? newLabel : std::nullopt;
    }

    std::optional<QString> label;
};

}  // namespace quorvel::test

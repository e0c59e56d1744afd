#pragma once

#include <vector>

#include "core/switching/DockPreferences.h"

namespace quorvel {

// The Dock's domain in memory, recording each call; for tests and previews.
class MemoryDockPreferences final : public DockPreferences {
public:
    enum class Event { read, write, restart };

    explicit MemoryDockPreferences(DomainDictionary stored = {}) : domain(std::move(stored)) {}

    // The stored domain.
    DomainDictionary domain;
    // When true, every write fails with notSaved and records nothing.
    bool failWrites = false;

    // One entry per call, in call order (a refused write records none).
    const std::vector<Event>& events() const { return events_; }
    int restarts() const;

    DomainDictionary readDomain() override;
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override;
    void restartDock() override;

private:
    std::vector<Event> events_;
};

}  // namespace quorvel

#pragma once

#include <functional>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/switching/DockPreferences.h"
#include "platform/fake/MemoryDockPreferences.h"

namespace quorvel::test {

// Dock preferences in memory that a case can make fail to read or to restart, or run something
// while the Dock restarts.
class ScriptedPreferences final : public DockPreferences {
public:
    explicit ScriptedPreferences(DomainDictionary domain = {}) : memory(std::move(domain)) {}
    MemoryDockPreferences memory;
    bool failReads = false;
    int reads = 0;                       // every read, failed or not
    std::optional<int> restartStatus;    // a non-zero exit status of the restart command
    std::optional<std::errc> saveError;  // the system's error when the file is written
    std::function<void()> duringRestart;

    DomainDictionary readDomain() override;
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override;
    void restartDock() override;
};

}  // namespace quorvel::test

/*
 * Applies reads and writes to a dictionary in memory and logs them with the restarts in one
 * ordered list.
 */
#include "platform/fake/MemoryDockPreferences.h"

#include <algorithm>

#include "core/switching/DockPreferencesError.h"

namespace quorvel {

int MemoryDockPreferences::restarts() const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), Event::restart));
}

DomainDictionary MemoryDockPreferences::readDomain() {
    events_.push_back(Event::read);
    return domain;
}

void MemoryDockPreferences::write(const DomainDictionary& set,
                                  const std::vector<std::string>& remove) {
    // Thrown before anything is logged or changed, so a refused write leaves the domain whole.
    if (failWrites) throw DockPreferencesError::notSaved();
    events_.push_back(Event::write);
    // Removal goes first, so a key in both arguments ends up set.
    for (const std::string& key : remove) domain.erase(key);
    for (const auto& [key, value] : set) domain.insert_or_assign(key, value);
}

void MemoryDockPreferences::restartDock() {
    events_.push_back(Event::restart);
}

}  // namespace quorvel

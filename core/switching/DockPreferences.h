#pragma once

#include <string>
#include <vector>

#include "core/dock/PlistValue.h"

namespace quorvel {

// The Dock's preferences domain and the Dock process. Held by reference (shared_ptr) by the
// switcher, its only caller.
class DockPreferences {
public:
    virtual ~DockPreferences() = default;

    // Every key and value of the Dock's domain.
    virtual DomainDictionary readDomain() = 0;
    // Removes `remove` and sets `set` in one step, then proves by reading back that it took
    // effect. Throws DockPreferencesError(notSaved or readBackDiffers).
    virtual void write(const DomainDictionary& set, const std::vector<std::string>& remove) = 0;
    // Restarts the Dock so that it loads its preferences. Throws
    // DockPreferencesError(restartFailed) or the platform's launch error.
    virtual void restartDock() = 0;
};

}  // namespace quorvel

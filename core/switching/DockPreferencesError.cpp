#include "core/switching/DockPreferencesError.h"

#include <string>

namespace quorvel {

DockPreferencesError::DockPreferencesError(Kind kind, std::int32_t status, const char* message)
    : std::runtime_error(message), kind_(kind), status_(status) {}

DockPreferencesError DockPreferencesError::restartFailed(std::int32_t status) {
    std::string message = "The Dock restart ended with status " + std::to_string(status) + ".";
    return DockPreferencesError(Kind::restartFailed, status, message.c_str());
}

DockPreferencesError DockPreferencesError::notSaved() {
    return DockPreferencesError(Kind::notSaved, 0, "The Dock’s preferences could not be saved.");
}

DockPreferencesError DockPreferencesError::readBackDiffers() {
    return DockPreferencesError(
        Kind::readBackDiffers, 0,
        "The Dock’s preferences read back differently from what was written.");
}

}  // namespace quorvel

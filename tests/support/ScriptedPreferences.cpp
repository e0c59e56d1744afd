/*
 * Passes calls on to `memory` and throws where a case has set a failure. A failing read or write
 * never reaches `memory`, while a failing restart has already been carried out there.
 */
#include "tests/support/ScriptedPreferences.h"

#include <filesystem>
#include <stdexcept>

#include "core/switching/DockPreferencesError.h"

namespace quorvel::test {

DomainDictionary ScriptedPreferences::readDomain() {
    ++reads;
    if (failReads) throw std::runtime_error("The Dock’s preferences could not be read");
    return memory.readDomain();
}

void ScriptedPreferences::write(const DomainDictionary& set,
                                const std::vector<std::string>& remove) {
    if (saveError) {
        throw DockPreferencesError::notSaved(
            std::make_exception_ptr(std::filesystem::filesystem_error(
                "cannot be written", "/Users/me/Library/Preferences/com.apple.dock.plist",
                std::make_error_code(*saveError))));
    }
    memory.write(set, remove);
}

void ScriptedPreferences::restartDock() {
    memory.restartDock();
    // Runs before the failure is thrown, so a case sees its callback whether or not the restart
    // succeeds.
    if (duringRestart) duringRestart();
    if (restartStatus) throw DockPreferencesError::restartFailed(*restartStatus);
}

}  // namespace quorvel::test

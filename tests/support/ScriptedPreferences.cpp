#include "tests/support/ScriptedPreferences.h"

#include <stdexcept>

#include "core/switching/DockPreferencesError.h"

namespace quorvel::test {

DomainDictionary ScriptedPreferences::readDomain() {
    ++reads;
    if (failReads) throw std::runtime_error("The Dock’s preferences could not be read");
    return memory.readDomain();
}

void ScriptedPreferences::restartDock() {
    memory.restartDock();
    if (duringRestart) duringRestart();
    if (restartStatus) throw DockPreferencesError::restartFailed(*restartStatus);
}

}  // namespace quorvel::test

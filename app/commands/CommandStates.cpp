#include "app/commands/CommandStates.h"

#include "app/model/AppModel.h"

namespace quorvel {

CommandStates CommandStates::of(bool hasSelection, bool busy, bool hasOriginalBackup) {
    CommandStates states;
    states.exportProfile = hasSelection;
    states.switchProfile = hasSelection && !busy;
    states.updateProfile = hasSelection;
    states.duplicate = hasSelection;
    states.deleteProfile = hasSelection;
    // A restore asks first and the model refuses while busy, so it is not tied to busy here.
    states.restoreOriginal = hasOriginalBackup;
    return states;
}

CommandStates CommandStates::of(const AppModel& model) {
    return of(model.selection().has_value(), model.busy(), model.hasOriginalBackup());
}

}  // namespace quorvel

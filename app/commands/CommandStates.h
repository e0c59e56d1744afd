#pragma once

namespace quorvel {

class AppModel;

// Which menu commands can be chosen, from the model's selection, busy flag and backups. Items
// not listed here are always enabled.
struct CommandStates {
    bool exportProfile = false;
    bool switchProfile = false;
    bool updateProfile = false;
    bool duplicate = false;
    bool deleteProfile = false;
    bool restoreOriginal = false;

    bool operator==(const CommandStates&) const = default;

    static CommandStates of(bool hasSelection, bool busy, bool hasOriginalBackup);
    // From the model of the moment.
    static CommandStates of(const AppModel& model);
};

}  // namespace quorvel

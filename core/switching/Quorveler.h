#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/FileLocator.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/DockPreferences.h"

namespace quorvel {

// Switches the Dock to a layout, restores a backup or the original Dock, backs the Dock up.
// Errors pass through unchanged: QuorvelError, DockPreferencesError, platform::LaunchError,
// PreferencesError, std::filesystem::filesystem_error and PlistError.
class Quorveler {
public:
    struct Outcome {
        std::vector<DockTile> skipped;  // left out: their file is gone
        std::vector<DockTile> moved;    // app tiles re-pointed to where the app is now
        // "Original Dock.plist" when this very switch wrote it.
        std::optional<std::filesystem::path> originalBackup;
        bool operator==(const Outcome&) const = default;
    };
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Quorveler(
        std::shared_ptr<DockPreferences> preferences, BackupShelf backups,
        std::shared_ptr<const FileLocator> locator,
        Clock now = [] { return std::chrono::system_clock::now(); });

    DockPreferences& preferences() const { return *preferences_; }
    const BackupShelf& backups() const { return backups_; }
    const FileLocator& locator() const { return *locator_; }

    // The live Dock: the kept keys of the whole domain.
    DockLayout currentLayout() const;
    // Backs up the original Dock on the first switch, writes the prepared layout's values,
    // removes the kept keys it lacks and restarts the Dock.
    Outcome apply(const DockLayout& layout);
    // Puts the backup's whole domain back; answers the before-restore backup written first.
    std::filesystem::path restore(const std::filesystem::path& backup);
    std::filesystem::path restoreOriginal();
    // A manual backup of the whole domain.
    std::filesystem::path backUpNow();

private:
    std::shared_ptr<DockPreferences> preferences_;
    BackupShelf backups_;
    std::shared_ptr<const FileLocator> locator_;
    Clock now_;
};

}  // namespace quorvel

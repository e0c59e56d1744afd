#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dock/PlistValue.h"
#include "core/switching/DockBackup.h"

namespace quorvel {

// The backups folder: the original Dock written once, dated backups that never replace a file,
// reading one back, and the list of them. File errors are std::filesystem::filesystem_error;
// encoding and decoding errors PlistError.
class BackupShelf {
public:
    // The creation date of a file; none when it cannot be read.
    using FileDate = std::function<std::optional<DockBackup::Time>(const std::filesystem::path&)>;

    static constexpr std::string_view originalName = "Original Dock.plist";
    static constexpr std::string_view folderName = "Backups";

    explicit BackupShelf(std::filesystem::path folder, FileDate fileDate = birthOrModification);

    // "<XDG data folder>/<folder>/Backups"; the data folder ($XDG_DATA_HOME, else
    // ~/.local/share) is created when missing, the two below it are not.
    static BackupShelf inApplicationSupport(const std::string& folder);
    // For when the data folder cannot be had: `folder` in the user's private folder of the
    // temporary folder (files::privateTemporaryFolder), made now, and the user's alone (mode
    // 0700): a backup is the user's Dock, and one another user planted would be written into it
    // by a restore. When no private folder can be had there, a shelf without a folder, on which
    // every backup and every read of one fails with why. The two folders are checked so again
    // at every use, as a cleaner of the temporary folder may remove them while the program runs
    // and another user take their place: made again as before when missing, and anything else
    // there makes that use fail or find nothing as a shelf without a folder does. Never throws.
    static BackupShelf inTemporaryFolder(const std::string& folder);

    // The file's birth time where the file system keeps one, else its modification time.
    static std::optional<DockBackup::Time> birthOrModification(const std::filesystem::path& file);

    // Empty for a shelf without a folder.
    const std::filesystem::path& folder() const { return folder_; }
    // The folder, made when missing as the backups make it, to be shown to the user; none for a
    // shelf without a folder or when its folder in the temporary folder is not the user's alone.
    // Never throws.
    std::optional<std::filesystem::path> shownFolder() const;
    std::filesystem::path originalURL() const;
    bool hasOriginal() const;  // false on a shelf without a folder of the user's alone

    // Writes "Original Dock.plist" only when there is none; its path when written by this call.
    std::optional<std::filesystem::path> saveOriginal(const DomainDictionary& domain) const;
    // Writes "Dock backup <date>.plist" ("Dock before restore <date>.plist" for beforeRestore),
    // with " 2", " 3", … before ".plist" when the name is taken; the date in local time.
    std::filesystem::path save(const DomainDictionary& domain, DockBackup::Kind kind,
                               std::chrono::system_clock::time_point now) const;
    DomainDictionary load(const std::filesystem::path& file) const;
    // The original first, then newest first, equal dates by name descending. Never throws.
    std::vector<DockBackup> list() const;

    // Removes what interrupted backups left in the folder (".quorvel-backup-XXXXXX", older than a
    // minute). Never fails.
    void removeStaleTemporaries() const;

private:
    // Throws why the shelf has no folder, if it has none, or why its folder in the temporary
    // folder is not the user's alone (made again when missing).
    void needFolder() const;
    // needFolder() as a question.
    bool reachable() const;
    // Publishes the bytes under `name` without ever replacing a file.
    std::filesystem::path publish(const std::string& name, const DomainDictionary& domain) const;

    std::filesystem::path folder_;
    FileDate fileDate_;
    std::exception_ptr noFolder_;
    bool inTemporaryFolder_ = false;
};

}  // namespace quorvel

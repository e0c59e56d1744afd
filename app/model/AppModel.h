#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/model/AppSettings.h"
#include "app/model/LibraryConflict.h"
#include "app/model/LibraryWatcher.h"
#include "app/model/ModelPorts.h"
#include "app/model/UndoManager.h"
#include "core/dock/DockLayout.h"
#include "core/dock/FileLocator.h"
#include "core/dock/RememberedFiles.h"
#include "core/dock/Uuid.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/MatchShortlist.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileCache.h"
#include "core/profiles/ProfileLibrary.h"
#include "core/switching/DockBackup.h"
#include "core/switching/Quorveler.h"

namespace quorvel {

// The application's one observable model: the profile library, the live Dock as last read, the
// backups, the settings and the last notice and problem texts, with every action on profiles,
// backups and the Dock. Used on the main thread only.
//
// Each observed property has a getter, a setter and a change signal. Assigning a whole value
// notifies only when it differs from the stored one, and so does an in-place edit of the
// settings; an in-place edit of the library always notifies.
class AppModel : public QObject {
    Q_OBJECT

public:
    // What the model reaches the outside with; fixed for its life.
    struct Services {
        std::optional<LibraryFile> file;  // none when its location cannot be made
        std::shared_ptr<Quorveler> switcher;
        std::shared_ptr<const FileLocator> locator;
    };

    // Removes the temporary files that interrupted writes left beside the library file, in the
    // backups folder, beside the Dock's preferences file and beside the settings store's file:
    // exactly the writers' names, older than a minute, so no running write owns them. Never
    // fails.
    void removeStaleTemporaries() const;

    // The application's model: made by the composition root (QuorvelApp) over the system's
    // services and its ports and installed here for as long as it lives. Using it before is a
    // fault.
    static AppModel& shared();
    static void setShared(AppModel* model);

    // Loads the settings from the user defaults; reads nothing else. Every port is given: a
    // missing one is a fault.
    AppModel(Services services, ModelPorts ports, QObject* parent = nullptr);
    ~AppModel() override;

    const ModelPorts& ports() const { return ports_; }

    // Observed state.
    const ProfileLibrary& library() const { return library_; }
    void setLibrary(ProfileLibrary library);
    // One in-place change of the library; observers are always told.
    // Ignored while loading: the library read from the file would replace it.
    void editLibrary(const std::function<void(ProfileLibrary&)>& edit);
    // An edit that changes only the profiles whose identifiers it returns (those it adds,
    // changes or removes): what was worked out from every other profile (its text in the file,
    // its signature for matching) is kept. editLibrary() takes every profile as changed.
    void editProfiles(const std::function<std::vector<Uuid>(ProfileLibrary&)>& edit);

    const std::optional<Uuid>& selection() const { return selection_; }
    void setSelection(std::optional<Uuid> selection);
    const std::optional<DockLayout>& current() const { return current_; }
    void setCurrent(std::optional<DockLayout> current);
    const std::optional<QString>& notice() const { return notice_; }
    void setNotice(std::optional<QString> notice);
    const std::optional<QString>& problem() const { return problem_; }
    void setProblem(std::optional<QString> problem);
    bool busy() const { return busy_; }
    void setBusy(bool busy);
    const std::vector<DockBackup>& backups() const { return backups_; }
    void setBackups(std::vector<DockBackup> backups);
    bool focusName() const { return focusName_; }
    void setFocusName(bool focusName);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    const AppSettings& settings() const { return settings_; }
    // Stored and saved to the user defaults at once when it differs.
    void setSettings(AppSettings settings);
    // One in-place change of the settings, the way every view edits them: stored, announced and
    // saved to the user defaults only when it changed something, as setSettings() does.
    void editSettings(const std::function<void(AppSettings&)>& edit);

    // The profiles window's undo manager; edits register their inverses on it. Not observed.
    UndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(UndoManager* undoManager) { undoManager_ = undoManager; }

    const std::optional<LibraryFile>& file() const { return services_.file; }
    Quorveler& switcher() const { return *services_.switcher; }
    const FileLocator& locator() const { return *services_.locator; }

    // Derived values.
    std::optional<Profile> selectedProfile() const;
    bool hasOriginalBackup() const;
    // The saved profile that shows the same Dock as `layout`, the active profile tried first.
    std::optional<Profile> profileMatching(const DockLayout& layout) const;
    // Works out the signatures for matching of the profiles that have none kept, until
    // `deadline` (16 at least); true once every profile has one. Idle work: a match then only
    // compares.
    bool keepSignatures(std::chrono::steady_clock::time_point deadline) const;
    // Whether the live Dock's match is known (profileMatching(*current()) then only looks it up);
    // otherwise works on it until `deadline` (`atLeast` profiles though) and keeps its place, so
    // that a match against thousands of profiles goes over several turns. With `stopAtFiles`,
    // past `atLeast` profiles it also stops before one that only its files can settle.
    bool knowsCurrentMatch(std::chrono::steady_clock::time_point deadline, std::size_t atLeast = 16,
                           bool stopAtFiles = false) const;
    // The active profile while the live Dock shows no saved profile.
    std::optional<Profile> changedSinceSwitch() const;
    // The same, for a caller that has just matched the live Dock: `matchingCurrent` is what
    // profileMatching(*current()) answered.
    std::optional<Profile> changedSinceSwitch(const std::optional<Profile>& matchingCurrent) const;

    // Loading and saving.
    // Reads the live Dock and lists the backups again. A Dock that cannot be read shows as none
    // (it matches no profile) and backups that cannot be listed as none: neither is a problem
    // of the user's, so both are logged, not shown.
    void refreshFromSystem();
    // Lists the backups again, by the same rule; what a view that shows only them calls.
    void refreshBackups();
    // Refreshes from the system and loads the library file; once, at start-up.
    void load();
    // The same, with the library file read by the file worker: until the library is there the
    // model is loading and busy, keeps no edit of the library and writes nothing. A file that
    // does not decode while another program may still be writing it is looked at again every
    // moment, with a notice that says so, until it reads or is judged damaged. `then` runs on
    // this thread once the library is there (or the load failed and was reported).
    void loadInBackground(std::function<void()> then = {});
    bool loading() const { return loading_; }
    // Writes the library 0.6 s after the last call: a copy of it, which shares the profiles'
    // tiles, is encoded and written by the file worker.
    void scheduleSave();
    // What the quit calls: writes the library at once when it holds changes not yet saved (and
    // drops a pending save), after any write in flight. Writes nothing while loading. No window
    // can ask any more, so a copy this writes beside the file, or a write in flight wrote, is
    // kept to be told at the next start (see conflicts()).
    void saveNow();
    bool hasPendingSave() const { return saveTask_ != nullptr; }
    // Has the views hand in what they hold but have not handed in yet (a name being typed), as
    // the ordinary edits they would make; before the library is written at quit.
    void commitPendingEdits();
    // Whether the library holds changes that no save has written yet.
    bool hasUnsavedChanges() const { return changes_ != savedChanges_; }
    // Looks, on the file worker, whether another program changed the library file since it was
    // last read or written; when it did and the library holds no unsaved change, the library is
    // read again from it. A file that does not decode now (written at this moment, say) is left
    // alone and the library kept. What the file's watcher calls, a moment after the file changed.
    // A save never replaces a file another program changed: the library is then written beside
    // it, and the user is asked which version to go on with (conflicts()).
    void checkFile();

    // Another program's changes met unsaved ones. The copies of the library written beside its
    // file that wait for the user's choice, oldest first: each is announced once
    // (conflictsChanged) as it comes, those written as the last run quit once the library is
    // loaded.
    const std::vector<LibraryConflict>& conflicts() const { return conflicts_; }
    // What the alert that asks says: both files by name, their folder, the choice.
    QString conflictMessage(const LibraryConflict& conflict) const;
    // The user's choice for the copy at `copy`; what waits to be saved is written first, and the
    // notice says where the version not chosen stays. Nothing is deleted either way. Ignored
    // while loading (a view asks only once the library is there).
    void resolveConflict(const std::filesystem::path& copy, LibraryConflict::Choice choice);

    // Switching, restoring and backups.
    void switchTo(const Uuid& id);
    void restoreOriginalDock();
    void restore(const DockBackup& backup);
    // Runs one restore operation of the switcher, which answers the before-restore backup.
    void runRestore(const std::function<std::filesystem::path(Quorveler&)>& operation);
    void backUpNow();
    void showBackupsInFinder();
    void showProfilesFile();
    static QString switchNotice(const Quorveler::Outcome& outcome, const std::string& name);
    // The one sentence that tells the user what went wrong with the Dock.
    static QString message(const std::exception& error);
    bool confirm(const QString& title, const QString& message, const QString& button);

    // Profile edits, undo, import and export.
    void saveCurrentDock();
    // Undone under `actionName`, "Delete Profile" when none is given.
    void deleteProfiles(const std::set<Uuid>& ids,
                        const std::optional<QString>& actionName = std::nullopt);
    void updateFromCurrentDock(const Uuid& id);
    void replaceLayout(const Uuid& id, const DockLayout& layout);
    void rename(const Uuid& id, const QString& name);
    void setSymbol(const Uuid& id, const QString& symbol);
    void move(const std::set<std::size_t>& offsets, std::size_t destination);
    void duplicate(const Uuid& id);
    void exportProfiles(const std::vector<Uuid>& ids);
    void exportAll();
    void importProfiles();

signals:
    void libraryChanged();
    void selectionChanged();
    void currentChanged();
    void noticeChanged();
    void problemChanged();
    void busyChanged();
    void backupsChanged();
    void focusNameChanged();
    void readOnlyChanged();
    void settingsChanged();
    // After each successful write of the library file.
    void libraryWritten();
    void conflictsChanged();
    // The views hand in their pending edits now (commitPendingEdits()).
    void pendingEditsWanted();

private:
    ReferenceDate now() const;
    // The live Dock and the backups, or none when they cannot be read (logged).
    std::optional<DockLayout> readCurrent() const;
    std::vector<DockBackup> readBackups() const;
    // What loading the file gave: the library, or the problem and whether it makes the model
    // read-only.
    struct Loaded {
        std::optional<ProfileLibrary> library;
        std::optional<QString> problem;
        bool readOnly = false;
        // Of the text the library came from; absent when there was none, or it was moved aside.
        LibraryFile::Identity identity;
        // The file does not decode yet and may still be being written: looked at again later.
        bool beingWritten = false;
    };
    // Loads the file whole, waiting for it while it is being written; or, with `waiting`, looks
    // at it once (LibraryFile::lookAgain()).
    static Loaded loadFile(const LibraryFile& file,
                           std::optional<LibraryFile::Waiting>* waiting = nullptr,
                           std::chrono::milliseconds sinceLast = {});
    void finishLoad(Loaded loaded);
    // Reads the library on the file worker, one look at a time, until it is there.
    void startLoading();
    void lookAtFile();
    void finishBackgroundLoad(Loaded loaded);
    QString waitingNotice() const;
    void saveInBackground();
    // What the file work knows of the library file: the identity of the text it last read or
    // wrote, and how many of the model's changes its saves have written. Used by the file
    // worker's jobs, which run one at a time, and on the main thread only by load() and by
    // saveNow() once the worker is idle; so it needs no lock.
    struct FileState {
        LibraryFile::Identity known;
        std::uint64_t savedChanges = 0;
    };
    // What a save did: wrote the file, wrote the library beside it (another program changed the
    // file), or failed.
    struct SaveOutcome {
        std::optional<std::filesystem::path> beside;
        std::exception_ptr failure;
        // The model's changes the save wrote.
        std::uint64_t changes = 0;
    };
    static SaveOutcome saveKnown(const LibraryFile& file, const ProfileLibrary& library,
                                 FileState& state, std::uint64_t changes);
    void finishSave(const SaveOutcome& outcome, bool quitting);
    // The follow-up of a background save, unless writeAtOnce() took it first.
    void finishSaveInFlight(const std::shared_ptr<SaveOutcome>& outcome);
    // saveNow() without what only the quit does.
    void writeAtOnce(bool quitting);
    // Conflicts: told now, or kept for the next start; those kept, told once the library is
    // loaded; and the two choices.
    void tellConflict(LibraryConflict conflict);
    static void keepForNextStart(const std::filesystem::path& copy);
    void tellCopiesFromLastRun();
    void useQuorvelsVersion(const std::filesystem::path& copy);
    void useOtherVersion(const std::filesystem::path& copy);
    void takeReading(LibraryFile::Reading reading);
    void watchFile();
    void setActiveID(std::optional<Uuid> id);
    bool canSave() const;
    void rereadLater();
    // Runs one change of the real Dock; a failure becomes the problem and ends the busy state.
    bool changeDock(const std::function<void()>& change);
    // What follows a change of the real Dock: the active profile, the notice, the Dock as now
    // shown (`shown`, or read back when none is given), the backups and a later re-read.
    void finishDockChange(std::optional<Uuid> activeID, const QString& notice,
                          std::optional<DockLayout> shown);
    void noteDockRestart();
    void openWindow(const QString& id);
    void registerUndo(const QString& actionName, std::function<void(AppModel&)> inverse);
    void restoreProfiles(const std::vector<ProfileLibrary::Removed>& records,
                         const QString& actionName);
    // Every profile may have changed: no signature or match is kept.
    void forgetAllKept();

    Services services_;
    ModelPorts ports_;

    ProfileLibrary library_;
    // Worked out from each profile until it changes: kept only for edits that tell which
    // profiles they changed (editProfiles()).
    mutable ProfileCache<DockLayout::Signature> signatures_;
    // The profiles the live Dock's signature leaves a chance, until the library changes: a Dock
    // read again as it was rechecks the files of these only, not thousands of profiles.
    mutable MatchShortlist shortlist_;
    // The last match asked for, until the library changes or the live Dock is read again: the
    // sidebar, the detail pane, the panel and the scroll card all ask for the live Dock's match
    // after one change, and with thousands of profiles of the Dock's size one match checks files
    // for each.
    struct Match {
        DockLayout layout;
        std::optional<Uuid> id;
    };
    mutable std::optional<Match> lastMatch_;
    // The live Dock's match being worked out a part at a time: where it goes on from, and the
    // files it asked about, so that a part does not ask again what an earlier part did.
    // Forgotten with the last match.
    struct MatchSearch {
        std::size_t next = 0;
        std::optional<RememberedFiles> files;
    };
    mutable std::optional<MatchSearch> matchSearch_;
    std::optional<Uuid> selection_;
    std::optional<DockLayout> current_;
    std::optional<QString> notice_;
    std::optional<QString> problem_;
    bool busy_ = false;
    std::vector<DockBackup> backups_;
    bool focusName_ = false;
    bool readOnly_ = false;
    bool loading_ = false;
    AppSettings settings_;

    QPointer<UndoManager> undoManager_;
    std::shared_ptr<ScheduledTask> saveTask_;
    // The library's changes (each in-place edit and each new value), and how many of them the
    // saves whose follow-ups have run wrote.
    std::uint64_t changes_ = 0;
    std::uint64_t savedChanges_ = 0;
    std::shared_ptr<FileState> fileState_ = std::make_shared<FileState>();
    // The background saves whose follow-ups have not run.
    std::vector<std::shared_ptr<SaveOutcome>> savesInFlight_;
    std::unique_ptr<LibraryWatcher> watcher_;
    // While loading: what the last look at a file still being written left (used by the file
    // worker's jobs only), when that look was, the next look, and what runs once it is there.
    std::shared_ptr<std::optional<LibraryFile::Waiting>> waiting_;
    std::optional<Clock::Time> lastLook_;
    std::shared_ptr<ScheduledTask> lookTask_;
    std::function<void()> afterLoad_;
    std::vector<LibraryConflict> conflicts_;
};

}  // namespace quorvel

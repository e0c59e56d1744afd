// The model's state: construction, the observed properties, derived values and the helpers the
// actions share.
#include "app/model/AppModel.h"

#include "app/model/ModelLog.h"
#include "app/model/ModelText.h"
#include "app/model/UserDefaults.h"
#include "core/dock/DockKey.h"
#include "core/switching/FilePreferencesStore.h"

namespace quorvel {

using ModelText::describe;
using ModelText::localized;

namespace {

// Assigns a whole value and tells observers only of a real change.
template <typename T, typename Signal>
void assign(AppModel* model, T& field, T value, Signal signal) {
    // An equal value is stored as well, only without the signal.
    if (field == value) {
        field = std::move(value);
        return;
    }
    field = std::move(value);
    // Emitted once the field holds the new value, so a slot that calls the getter sees it.
    emit(model->*signal)();
}

}  // namespace

void AppModel::removeStaleTemporaries() const {
    // The file and the switcher may be absent and are then passed over; the two stores below are
    // asked in any case.
    if (services_.file) services_.file->removeStaleTemporaries();
    if (services_.switcher) services_.switcher->backups().removeStaleTemporaries();
    FilePreferencesStore().removeStaleTemporaries(std::string(DockKey::domain));
    UserDefaults::removeStaleTemporaries();
}

namespace {
// One pointer shared by shared(), setShared() and the destructor. It does not own the model.
AppModel*& installedModel() {
    static AppModel* model = nullptr;
    return model;
}
}  // namespace

AppModel& AppModel::shared() {
    if (!installedModel()) qFatal("AppModel::shared: the application makes the model first");
    return *installedModel();
}

void AppModel::setShared(AppModel* model) {
    installedModel() = model;
}

AppModel::AppModel(Services services, ModelPorts ports, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      ports_(std::move(ports)),
      settings_(AppSettings::load()) {
    // qFatal() ends the program, which is why the helpers further down use the ports without
    // testing them.
    if (!ports_.complete()) qFatal("AppModel: every port is given before the model is made");
}

AppModel::~AppModel() {
    // Only the installed model clears the pointer, so destroying another instance leaves the
    // shared one in place.
    if (installedModel() == this) installedModel() = nullptr;
    if (saveTask_) saveTask_->cancel();
    if (lookTask_) lookTask_->cancel();
}

// Observed properties.

void AppModel::forgetAllKept() {
    // All of these rest on the library's content. A search under way also holds a place among the
    // profiles, which means nothing once they change.
    signatures_.changedAll();
    shortlist_.forget();
    lastMatch_.reset();
    matchSearch_.reset();
}

void AppModel::setLibrary(ProfileLibrary library) {
    // Comes before the comparison because the stored library is replaced in both branches. An
    // equal one does not raise the change count, so it does not make a save due.
    forgetAllKept();
    if (library_ == library) {
        library_ = std::move(library);
        return;
    }
    library_ = std::move(library);
    ++changes_;
    emit libraryChanged();
}

void AppModel::editLibrary(const std::function<void(ProfileLibrary&)>& edit) {
    if (loading_) return;
    // The edit works on the stored library with no earlier copy to compare, so it counts as a
    // change even if it altered nothing.
    edit(library_);
    ++changes_;
    forgetAllKept();
    emit libraryChanged();
}

void AppModel::editProfiles(const std::function<std::vector<Uuid>(ProfileLibrary&)>& edit) {
    if (loading_) return;
    // The edit runs once, as the range of this loop, and its answer names the signatures to drop.
    // A changed profile missing from the answer would keep the signature of its former layout.
    for (const Uuid& id : edit(library_)) {
        signatures_.changed(id);
    }
    ++changes_;
    shortlist_.forget();
    // The active profile, tried first, may have changed as well.
    lastMatch_.reset();
    matchSearch_.reset();
    emit libraryChanged();
}

void AppModel::setActiveID(std::optional<Uuid> id) {
    // No profile's content changes, so the list is empty and the signatures stay. Going through
    // editProfiles() also means the call is ignored while loading.
    editProfiles([&](ProfileLibrary& library) {
        library.activeID = id;
        return std::vector<Uuid>{};
    });
}

void AppModel::setSelection(std::optional<Uuid> selection) {
    assign(this, selection_, std::move(selection), &AppModel::selectionChanged);
}

void AppModel::setCurrent(std::optional<DockLayout> current) {
    // A Dock read again may match otherwise though it reads the same: apps may have moved.
    lastMatch_.reset();
    matchSearch_.reset();
    assign(this, current_, std::move(current), &AppModel::currentChanged);
}

void AppModel::setNotice(std::optional<QString> notice) {
    assign(this, notice_, std::move(notice), &AppModel::noticeChanged);
}

void AppModel::setProblem(std::optional<QString> problem) {
    assign(this, problem_, std::move(problem), &AppModel::problemChanged);
}

void AppModel::setBusy(bool busy) {
    // A plain flag, not a count: after two calls with true, a single false ends the busy state.
    assign(this, busy_, busy, &AppModel::busyChanged);
}

void AppModel::setBackups(std::vector<DockBackup> backups) {
    assign(this, backups_, std::move(backups), &AppModel::backupsChanged);
}

void AppModel::setFocusName(bool focusName) {
    assign(this, focusName_, focusName, &AppModel::focusNameChanged);
}

void AppModel::commitPendingEdits() {
    // Slots connected directly run before this returns, so their edits are in the library when the
    // caller goes on to write it.
    emit pendingEditsWanted();
}

void AppModel::setReadOnly(bool readOnly) {
    assign(this, readOnly_, readOnly, &AppModel::readOnlyChanged);
}

void AppModel::setSettings(AppSettings settings) {
    if (settings_ == settings) {
        settings_ = std::move(settings);
        return;
    }
    settings_ = std::move(settings);
    emit settingsChanged();
    // Saved after the slots have run, so if one of them changed the settings again, the newest
    // values are written.
    settings_.save();
}

void AppModel::editSettings(const std::function<void(AppSettings&)>& edit) {
    // The edit gets a copy so that setSettings() still has the old value to compare with; made in
    // place, the change would go unnoticed and unsaved.
    AppSettings edited = settings_;
    edit(edited);
    setSettings(std::move(edited));
}

// Derived values.

std::optional<Profile> AppModel::selectedProfile() const {
    if (!selection_) return std::nullopt;
    // The selection may name a profile the library no longer holds, which reads as none. What is
    // handed out is a copy, so later edits do not touch it.
    const Profile* profile = library_.profile(*selection_);
    return profile ? std::optional<Profile>(*profile) : std::nullopt;
}

bool AppModel::hasOriginalBackup() const {
    for (const DockBackup& backup : backups_) {
        if (backup.kind == DockBackup::Kind::original) return true;
    }
    return false;
}

std::optional<Profile> AppModel::profileMatching(const DockLayout& layout) const {
    // Only the identifier is kept, even when it is none, so "no profile matches" is remembered
    // too. The profile itself is looked up on each call.
    if (!lastMatch_ || !(lastMatch_->layout == layout)) {
        const Profile* profile =
            library_.matching(layout, services_.locator.get(), &signatures_, &shortlist_);
        lastMatch_ = Match{layout, profile ? std::optional<Uuid>(profile->id) : std::nullopt};
    }
    const Profile* profile = lastMatch_->id ? library_.profile(*lastMatch_->id) : nullptr;
    return profile ? std::optional<Profile>(*profile) : std::nullopt;
}

bool AppModel::keepSignatures(std::chrono::steady_clock::time_point deadline) const {
    // A few signatures whatever the deadline, so that every call gets on however loaded the
    // machine, and a short library is done in one.
    constexpr int made = 16;
    signatures_.begin(library_);
    int count = 0;
    for (const Profile& profile : library_.profiles) {
        if (!signatures_.canKeep(profile) || signatures_.isKept(profile)) continue;
        // Both conditions must hold to stop. With the deadline already past and 20 profiles
        // lacking a signature, 16 are made and the 17th returns false; the next call skips those
        // kept and makes the other 4.
        if (count >= made && std::chrono::steady_clock::now() >= deadline) return false;
        signatures_.get(profile, [](const Profile& kept) { return kept.layout.signature(); });
        ++count;
    }
    return true;
}

bool AppModel::knowsCurrentMatch(std::chrono::steady_clock::time_point deadline,
                                 std::size_t atLeast, bool stopAtFiles) const {
    // Without a live Dock there is nothing to match, so that counts as known. The layout is
    // compared because profileMatching() may since have been asked about another one.
    if (!current_ || (lastMatch_ && lastMatch_->layout == *current_)) return true;
    if (!matchSearch_) {
        matchSearch_.emplace();
        if (services_.locator) matchSearch_->files.emplace(*services_.locator);
    }
    const ProfileLibrary::MatchProgress progress = library_.matchingFrom(
        *current_, matchSearch_->files ? &*matchSearch_->files : nullptr, &signatures_, &shortlist_,
        matchSearch_->next, deadline, atLeast, stopAtFiles);
    if (!progress.done) {
        // Keeps the place for the next call; a changed library or a newly read Dock drops the
        // whole search, so an old place is not resumed.
        matchSearch_->next = progress.next;
        return false;
    }
    matchSearch_.reset();
    // Stored where profileMatching() looks first, so its next call for this layout compares no
    // profiles.
    lastMatch_ = Match{*current_,
                       progress.profile ? std::optional<Uuid>(progress.profile->id) : std::nullopt};
    return true;
}

std::optional<Profile> AppModel::changedSinceSwitch() const {
    // Tested before the match is asked for, so that no costly match is worked out when the answer
    // is none anyway.
    if (!library_.activeID || !current_) return std::nullopt;
    return changedSinceSwitch(profileMatching(*current_));
}

std::optional<Profile> AppModel::changedSinceSwitch(
    const std::optional<Profile>& matchingCurrent) const {
    // A match with any saved profile, not just the active one, means there is no unsaved change to
    // tell of.
    if (!library_.activeID || !current_ || matchingCurrent) return std::nullopt;
    const Profile* active = library_.profile(*library_.activeID);
    if (!active) return std::nullopt;
    return *active;
}

// Helpers shared by the actions.

ReferenceDate AppModel::now() const {
    return referenceDateOf(ports_.clock->now());
}

std::optional<DockLayout> AppModel::readCurrent() const {
    try {
        return switcher().currentLayout();
    } catch (const std::exception& error) {
        qCInfo(modelLog) << "The live Dock could not be read:" << error.what();
    } catch (...) {
        qCInfo(modelLog) << "The live Dock could not be read";
    }
    return std::nullopt;
}

std::vector<DockBackup> AppModel::readBackups() const {
    try {
        return switcher().backups().list();
    } catch (const std::exception& error) {
        qCInfo(modelLog) << "The backups could not be listed:" << error.what();
    } catch (...) {
        qCInfo(modelLog) << "The backups could not be listed";
    }
    return {};
}

void AppModel::openWindow(const QString& id) {
    ports_.windowOpener->openWindow(id);
}

void AppModel::noteDockRestart() {
    ports_.restartListener->noteDockRestart();
}

}  // namespace quorvel

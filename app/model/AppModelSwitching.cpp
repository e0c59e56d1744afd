// The model's actions that change the real Dock or the backups: switching, restoring, backing up
// and showing the backups or the library file in the file manager.
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QLocale>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "core/switching/DockPreferencesError.h"
#include "core/switching/QuorvelError.h"

namespace quorvel {

using ModelText::describe;
using ModelText::displayLocale;
using ModelText::localized;

namespace {

// Time between a Dock change and the second look at the Dock that rereadLater() schedules.
constexpr std::chrono::milliseconds rereadDelay{2000};

QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Labels as a conjunction list of the current locale: "A", "A and B", "A, B, and C".
QString labelList(const std::vector<DockTile>& tiles) {
    QStringList labels;
    for (const DockTile& tile : tiles) labels.append(QString::fromStdString(tile.label));
    return displayLocale().createSeparatedList(labels);
}

// A backup's date in the current locale, abbreviated date and short time.
QString backupDate(DockBackup::Time date) {
    // ICU takes a date as a double counting milliseconds since 1970, so the time is brought to
    // that unit whatever its own ticks are.
    const double milliseconds =
        std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort,
        icu::Locale(displayLocale().name().toStdString().c_str())));
    // ICU returns null when it can make no format for the locale. The text is then the plain count
    // of seconds: 1700000000000 milliseconds give "1700000000".
    if (!format) return QString::number(milliseconds / 1000.0, 'f', 0);
    icu::UnicodeString text;
    format->format(milliseconds, text);
    // Both sides hold UTF-16, so the units are copied unchanged. The length is passed because
    // ICU's buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

// Applies a profile's layout to the Dock. An unknown id or a change already under way ends the
// call before anything is touched; otherwise changeDock() runs the switcher and finishDockChange()
// brings the model up to date.
void AppModel::switchTo(const Uuid& id) {
    const Profile* found = library_.profile(id);
    if (!found) return;
    if (busy_) return;
    // A copy, because `found` points into the library, while the name and layout are still needed
    // after the setters and the switch have run. A library replaced in between would leave the
    // pointer dangling.
    const Profile profile = *found;
    setBusy(true);
    setProblem(std::nullopt);

    Quorveler::Outcome outcome;
    // On false, changeDock() has already set the problem and cleared busy, so returning is enough.
    // The active profile stays as it was, and `outcome` is read only after a success.
    if (!changeDock([&] { outcome = switcher().apply(profile.layout); })) return;
    // Only a layout the switcher had to change needs reading back now.
    const bool exact = outcome.skipped.empty() && outcome.moved.empty();
    // With nothing skipped or moved, the profile's own layout is shown at once. One skipped app is
    // enough to pass nullopt, which makes finishDockChange() read the Dock instead.
    finishDockChange(profile.id, switchNotice(outcome, profile.name),
                     exact ? std::optional(profile.layout) : std::nullopt);
}

// Builds one to four sentences, joined by spaces. A switch to "Work" that skipped only Mail and
// made no first backup gives: Switched to “Work”. Left out because they’re not on this Mac: Mail.
QString AppModel::switchNotice(const Quorveler::Outcome& outcome, const std::string& name) {
    QStringList sentences;
    sentences.append(localized("Switched to “%@”.", QString::fromStdString(name)));
    if (!outcome.skipped.empty()) {
        sentences.append(
            localized("Left out because they’re not on this Mac: %@.", labelList(outcome.skipped)));
    }
    if (!outcome.moved.empty()) {
        sentences.append(localized("Found in a new place: %@.", labelList(outcome.moved)));
    }
    if (outcome.originalBackup) {
        sentences.append(localized(
            "Your Dock from before was backed up first; Restore Original Dock brings it back."));
    }
    return sentences.join(QLatin1Char(' '));
}

// Picks the text by the error's dynamic type, then by its kind. An error of another type, or of a
// kind without a case here, reaches the general sentence at the end, which carries the error's own
// description.
QString AppModel::message(const std::exception& error) {
    if (const auto* switcherError = dynamic_cast<const QuorvelError*>(&error)) {
        switch (switcherError->kind()) {
            case QuorvelError::Kind::noOriginal:
                return localized(
                    "There’s no original Dock to restore yet. Quorvel backs it up the first time "
                    "it switches.");
            case QuorvelError::Kind::noApps:
                return localized(
                    "This profile has no app list, so the Dock wasn’t changed (it would have gone "
                    "back to Apple’s default apps). Save the profile again from your Dock.");
        }
    }
    if (const auto* preferencesError = dynamic_cast<const DockPreferencesError*>(&error)) {
        switch (preferencesError->kind()) {
            case DockPreferencesError::Kind::restartFailed:
                return localized(
                    "The Dock settings were saved, but the Dock didn’t restart. Log out and back "
                    "in to see them.");
            case DockPreferencesError::Kind::notSaved:
                // A file that could not be written (a full disk) says why, as the library's does.
                if (preferencesError->cause()) {
                    return localized("The Dock’s preferences couldn’t be saved: %@",
                                     describe(preferencesError->cause()));
                }
                // Without a cause there is no reason to quote, so the text is the same as for
                // settings that read back differently.
                [[fallthrough]];
            case DockPreferencesError::Kind::readBackDiffers:
                return localized(
                    "macOS didn’t accept the new Dock settings. If your organization manages this "
                    "Mac, its Dock may be locked.");
        }
    }
    return localized("Quorvel couldn’t change the Dock: %@", describe(error));
}

void AppModel::restoreOriginalDock() {
    // Checked before the alert, so the user is not asked to confirm a restore that has nothing to
    // restore.
    if (!hasOriginalBackup()) return;
    const bool confirmed = confirm(
        localized("Restore your original Dock?"),
        localized("Quorvel puts back the Dock you had before its first switch: apps, folders, "
                  "size, position and the rest. The Dock as it is now is backed up first, and "
                  "your profiles stay as they are."),
        localized("Restore"));
    if (!confirmed) return;
    runRestore([](Quorveler& switcher) { return switcher.restoreOriginal(); });
}

void AppModel::restore(const DockBackup& backup) {
    const bool confirmed = confirm(
        localized("Restore the Dock from %@?", backupDate(backup.date)),
        localized("Your Dock goes back to how it was in this backup. The Dock as it is now is "
                  "backed up first."),
        localized("Restore"));
    if (!confirmed) return;
    // The operation runs inside runRestore(), which hands it the switcher; here it needs only the
    // backup's location.
    runRestore([url = backup.url](Quorveler& switcher) { return switcher.restore(url); });
}

void AppModel::runRestore(const std::function<std::filesystem::path(Quorveler&)>& operation) {
    // Restores are not guarded by `busy`: each one is confirmed first, and the Dock restart is
    // waited for without running the event loop, so none can start while another runs.
    setBusy(true);
    // The path the operation returns is dropped, as the notice names no file.
    if (!changeDock([&] { operation(switcher()); })) return;
    // A restored Dock is not tied to a profile, so the active one is cleared. The last nullopt has
    // the Dock read back, since no layout is at hand to show.
    finishDockChange(std::nullopt,
                     localized("Your Dock is back as it was. The Dock from just before was backed "
                               "up too (Settings › Backups)."),
                     std::nullopt);
}

// Runs `change` and turns whatever it throws into a problem for the user, so no exception leaves
// the model's action. The caller sets busy first. After true it is still set, and
// finishDockChange() clears it; after false it is already cleared here.
bool AppModel::changeDock(const std::function<void()>& change) {
    try {
        change();
        return true;
    } catch (const std::exception& error) {
        setProblem(message(error));
    } catch (...) {
        setProblem(
            localized("Quorvel couldn’t change the Dock: %@", describe(std::current_exception())));
    }
    setBusy(false);
    return false;
}

void AppModel::finishDockChange(std::optional<Uuid> activeID, const QString& notice,
                                std::optional<DockLayout> shown) {
    // The order matters at both ends: the active profile is set before the save is scheduled, and
    // busy is cleared last, so switchTo() turns away calls until the notice, the shown Dock and
    // the backups are up to date.
    noteDockRestart();
    setActiveID(activeID);
    scheduleSave();
    setNotice(notice);
    // A given layout is shown without reading the Dock; should the Dock settle on something else,
    // the later reread replaces it.
    setCurrent(shown ? std::move(shown) : readCurrent());
    refreshBackups();
    rereadLater();
    setBusy(false);
}

// Two switches within the delay bring two rereads. Each reads the Dock as it is at that moment, so
// neither brings back an older state.
void AppModel::rereadLater() {
    // Not kept and never cancelled; a model that is gone by then is not touched.
    ports_.clock->schedule(rereadDelay, [model = QPointer<AppModel>(this)] {
        if (model) model->setCurrent(model->readCurrent());
    });
}

// Leaves the Dock alone, so it needs neither busy nor changeDock(). After a failure the notice and
// the list of backups stay as they were.
void AppModel::backUpNow() {
    std::filesystem::path url;
    try {
        url = switcher().backUpNow();
    } catch (const std::exception& error) {
        setProblem(localized("The backup couldn’t be saved: %@", describe(error)));
        return;
    }
    setNotice(localized("Your Dock was backed up as “%@”.",
                        QString::fromStdString(url.filename().string())));
    refreshBackups();
}

void AppModel::showBackupsInFinder() {
    // A shelf without a folder of the user's alone has nothing to show; its backups say why they
    // fail.
    const std::optional<std::filesystem::path> folder = switcher().backups().shownFolder();
    if (!folder) return;
    // Uses the list from the last refreshBackups(): its first backup is revealed, and with an
    // empty list the folder itself is opened.
    if (!backups_.empty()) {
        ports_.fileViewer->revealFile(fromPath(backups_.front().url));
    } else {
        ports_.fileViewer->openFolder(fromPath(*folder));
    }
}

void AppModel::showProfilesFile() {
    if (!services_.file) return;
    const std::filesystem::path& url = services_.file->url();
    std::error_code error;
    // With an error code the check does not throw; a path that cannot be examined counts as absent
    // and leads to the folder.
    if (std::filesystem::exists(url, error)) {
        ports_.fileViewer->revealFile(fromPath(url));
        return;
    }
    const std::filesystem::path folder = url.parent_path();
    // Before a first save the folder may not exist yet, and the file viewer needs one to open. One
    // that is already there is left as it is.
    std::filesystem::create_directories(folder, error);
    ports_.fileViewer->openFolder(fromPath(folder));
}

bool AppModel::confirm(const QString& title, const QString& message, const QString& button) {
    return ports_.confirmer->confirm(title, message, button);
}

}  // namespace quorvel

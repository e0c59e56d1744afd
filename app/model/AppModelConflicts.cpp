// Two versions of the library: another program changed its file while the model held changes
// not yet saved. The model's copy is told to the user, then or at the next start, and the user
// chooses which version the model goes on with; nothing is deleted either way.
#include <QSettings>
#include <QStringList>
#include <algorithm>

#include "app/model/AppModel.h"
#include "app/model/ModelLog.h"
#include "app/model/ModelText.h"
#include "app/model/UserDefaults.h"
#include "core/profiles/LibraryFileError.h"

namespace quorvel {

namespace fs = std::filesystem;
using ModelText::describe;
using ModelText::localized;

namespace {

// The user defaults' list of the copies written as a run quit, by their names in the library's
// folder, until the next start tells them.
constexpr const char* copiesKey = "libraryCopiesToTell";

QString nameOf(const fs::path& path) {
    return QString::fromStdString(path.filename().string());
}

QString folderOf(const fs::path& path) {
    return QString::fromStdString(path.parent_path().string());
}

// Whether a name from the user defaults names one of the model's own copies, in the library's
// folder and nowhere else.
bool isCopyName(const QString& name) {
    return name.startsWith(QStringLiteral("profiles (Quorvel ")) &&
           name.endsWith(QStringLiteral(").json")) && !name.contains(u'/');
}

}  // namespace

void AppModel::tellConflict(LibraryConflict conflict) {
    if (std::ranges::find(conflicts_, conflict.copy, &LibraryConflict::copy) != conflicts_.end()) {
        return;
    }
    conflicts_.push_back(std::move(conflict));
    emit conflictsChanged();
}

void AppModel::keepForNextStart(const fs::path& copy) {
    QSettings defaults = UserDefaults::open();
    QStringList names = defaults.value(QString::fromLatin1(copiesKey)).toStringList();
    if (!names.contains(nameOf(copy))) names.append(nameOf(copy));
    defaults.setValue(QString::fromLatin1(copiesKey), names);
    UserDefaults::write(defaults);
}

void AppModel::tellCopiesFromLastRun() {
    // A library of a newer version is left as it is: the copies wait for a start that can save.
    if (!services_.file || readOnly_) return;
    QSettings defaults = UserDefaults::open();
    const QStringList names = defaults.value(QString::fromLatin1(copiesKey)).toStringList();
    if (names.isEmpty()) return;
    defaults.remove(QString::fromLatin1(copiesKey));
    UserDefaults::write(defaults);
    for (const QString& name : names) {
        if (!isCopyName(name)) continue;
        const fs::path copy = services_.file->url().parent_path() / name.toStdString();
        std::error_code error;
        // One the user has moved away or removed since needs no choice.
        if (!fs::is_regular_file(fs::symlink_status(copy, error))) continue;
        tellConflict(LibraryConflict{copy, true});
    }
}

QString AppModel::conflictMessage(const LibraryConflict& conflict) const {
    const fs::path& file = services_.file->url();
    std::error_code error;
    const bool fileThere = fs::exists(fs::symlink_status(file, error));
    QString what;
    if (fileThere) {
        what = localized(conflict.fromLastRun
                             ? "When Quorvel last quit, another program had changed your profiles "
                               "file while Quorvel had changes not yet saved, so Quorvel kept both "
                               "versions in “%@”: the other program’s as “%@” and Quorvel’s as "
                               "“%@”."
                             : "Another program changed your profiles file while Quorvel had "
                               "changes not yet saved, so Quorvel kept both versions in “%@”: the "
                               "other program’s as “%@” and Quorvel’s as “%@”.",
                         folderOf(file), nameOf(file), nameOf(conflict.copy));
    } else {
        what = localized(conflict.fromLastRun
                             ? "When Quorvel last quit, another program had removed your profiles "
                               "file “%@” while Quorvel had changes not yet saved, so Quorvel kept "
                               "its version as “%@” in “%@”."
                             : "Another program removed your profiles file “%@” while Quorvel had "
                               "changes not yet saved, so Quorvel kept its version as “%@” in "
                               "“%@”.",
                         nameOf(file), nameOf(conflict.copy), folderOf(file));
    }
    return what + QStringLiteral(" ") +
           localized("Which version should Quorvel go on with? Nothing is deleted either way.");
}

void AppModel::resolveConflict(const fs::path& copy, LibraryConflict::Choice choice) {
    if (loading_) return;
    const auto found = std::ranges::find(conflicts_, copy, &LibraryConflict::copy);
    if (found == conflicts_.end()) return;
    conflicts_.erase(found);
    emit conflictsChanged();
    if (choice == LibraryConflict::Choice::undecided || !services_.file || readOnly_) return;
    // What the user did meanwhile is written first, where saves go, so that it stays whichever
    // version is chosen.
    writeAtOnce(false);
    if (choice == LibraryConflict::Choice::quorvels) {
        useQuorvelsVersion(copy);
    } else {
        useOtherVersion(copy);
    }
}

void AppModel::useQuorvelsVersion(const fs::path& copy) {
    const LibraryFile& file = *services_.file;
    LibraryFile::Reading ours;
    try {
        ours = LibraryFile(copy).read();
    } catch (const std::exception& error) {
        qCInfo(modelLog) << "The copy could not be read:" << error.what();
    }
    if (!ours.content || !ours.content->library) {
        setProblem(
            localized("Quorvel’s version “%@” can’t be read any more, so your profiles "
                      "file was left as it is.",
                      nameOf(copy)));
        return;
    }
    std::optional<LibraryFile::Kept> kept;
    try {
        // The other program's version, whatever it holds, stays beside under a name of its own;
        // ours then takes the place only while the file is still what was kept.
        kept = file.keepBeside("other program");
        fileState_->known =
            file.save(*ours.content->library, kept ? kept->identity : LibraryFile::Identity());
    } catch (const std::exception& error) {
        const auto* changed = dynamic_cast<const LibraryFileError*>(&error);
        if (!changed || changed->kind() != LibraryFileError::Kind::changedElsewhere) {
            setProblem(localized("Quorvel couldn’t save your profiles: %@", describe(error)));
            return;
        }
        setProblem(
            localized("Another program changed your profiles file again, so Quorvel left "
                      "it as it is. Quorvel’s version stays as “%@” in “%@”.",
                      nameOf(copy), folderOf(copy)));
        checkFile();
        return;
    }
    library_ = std::move(*ours.content->library);
    forgetAllKept();
    // What could be undone was done on the other version.
    if (undoManager_) undoManager_->removeAllActions();
    savedChanges_ = changes_;
    fileState_->savedChanges = changes_;
    emit libraryChanged();
    watchFile();
    setNotice(kept ? localized("Quorvel now goes on with its own version of your profiles. The "
                               "other program’s version was kept as “%@” in “%@”.",
                               nameOf(kept->path), folderOf(kept->path))
                   : localized("Quorvel now goes on with its own version of your profiles."));
}

void AppModel::useOtherVersion(const fs::path& copy) {
    // Read as at start-up: a file still being written is waited for, and one that does not read
    // once nobody writes it is moved aside as damaged, never written over.
    afterLoad_ = [this, copy] {
        if (undoManager_) undoManager_->removeAllActions();
        setNotice(
            localized("Quorvel now goes on with the other program’s version of your "
                      "profiles. Its own version stays as “%@” in “%@”.",
                      nameOf(copy), folderOf(copy)));
    };
    startLoading();
}

}  // namespace quorvel

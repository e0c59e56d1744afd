// The model's actions that change the profile library without touching the Dock: saving the live
// Dock as a profile, deleting, renaming, symbols, order, duplicates, layouts, import and export.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"
#include "base/Files.h"
#include "core/dock/PlistDomain.h"
#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileFileError.h"

namespace quorvel {

using ModelText::describe;
using ModelText::localized;

namespace {

const QString mainWindow = QStringLiteral("main");
const QStringList jsonSuffixes = {QStringLiteral("json")};

// A profile name is free text, so it must not turn the proposed file name into a path.
QString fileNameSafe(QString name) {
    // The name arrives by value, so the caller's string keeps its slashes. A profile called
    // "Work/Home" is proposed as "Work-Home".
    return name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Throws std::runtime_error with the system's description when the file cannot be written.
void writeAtomically(const QString& path, const std::string& data) {
    // QSaveFile writes to a temporary file and puts it in place only at commit, so an older file
    // at this path survives any failure before that.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // A short write counts as a failure just like the -1 of an error, because a file cut off in
    // the middle must not be committed.
    if (file.write(data.data(), static_cast<qint64>(data.size())) !=
        static_cast<qint64>(data.size())) {
        // The reason is copied first because cancelWriting sets an error text of its own.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        throw std::runtime_error(reason);
    }
    if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
}

// The import sentence for a file that added nothing.
QString importProblem(const QString& fileName, std::exception_ptr error) {
    // Rethrowing lets the handlers below sort the failure by type. The pointer must hold an
    // exception, so the caller passes std::current_exception() from inside its own handler.
    try {
        std::rethrow_exception(error);
    } catch (const ProfileFileError& e) {
        switch (e.kind()) {
            case ProfileFileError::Kind::newerVersion:
                return localized(
                    "“%@” was made by a newer version of Quorvel. Update Quorvel to import it.",
                    fileName);
            case ProfileFileError::Kind::noApps:
                return localized("“%@” has a profile without an app list, so it wasn’t imported.",
                                 fileName);
            case ProfileFileError::Kind::notAProfile:
            case ProfileFileError::Kind::readBackDiffers:  // an export's, never an import's
                // Leaving the switch leads to the general sentence at the end, which also serves
                // errors of other types, such as a file that cannot be read.
                break;
        }
    } catch (...) {
    }
    return localized("“%@” isn’t a Quorvel profile file.", fileName);
}

}  // namespace

// The inverse is itself a model action that registers its own inverse when it runs. Deleting
// registers a restore, and that restore registers a deletion again, which is what makes redo
// possible. Without an undo manager the edit stands but cannot be undone.
void AppModel::registerUndo(const QString& actionName, std::function<void(AppModel&)> inverse) {
    UndoManager* manager = undoManager_;
    if (!manager) return;
    // The undo manager may hold this action longer than the model lives. The QPointer turns null
    // when the model is destroyed, and the action then does nothing.
    manager->registerUndo([model = QPointer<AppModel>(this), inverse = std::move(inverse)] {
        if (!model) return;
        Q_ASSERT(QThread::currentThread() == model->thread());
        inverse(*model);
    });
    manager->setActionName(actionName);
}

// Both checks of the layout come before the library is touched, so a Dock that cannot be used
// leaves no half-made profile behind.
void AppModel::saveCurrentDock() {
    std::optional<DockLayout> layout = readCurrent();
    if (!layout || !layout->isUsable()) {
        setProblem(localized("Quorvel couldn’t read your Dock’s settings."));
        openWindow(mainWindow);
        return;
    }
    // A number the library file cannot hold would make every later save fail.
    if (auto key = keyHoldingNonFiniteNumber(layout->values)) {
        setProblem(
            localized("Your Dock’s “%@” setting isn’t a number Quorvel can save, so no "
                      "profile was made.",
                      QString::fromStdString(*key)));
        openWindow(mainWindow);
        return;
    }
    const std::string name = library_.uniqueName(localized("New Profile").toStdString());
    Profile profile(Uuid::random(), name, Profile::defaultSymbol, *layout, now());
    // The function passed to editProfiles makes the change and returns the identifiers of the
    // profiles it touched. It has to run before editProfiles returns, since it fills locals by
    // reference that are read right after.
    editProfiles([&](ProfileLibrary& library) {
        // What the library returns replaces the local profile, so the active mark, the selection
        // and the undo step below all use the identifier as stored.
        profile = library.add(profile);
        return std::vector{profile.id};
    });
    // The layout was just read from the live Dock, so the new profile is the one the Dock now
    // matches.
    setActiveID(profile.id);
    setCurrent(*layout);
    setSelection(profile.id);
    setFocusName(true);
    scheduleSave();
    openWindow(mainWindow);
    const QString actionName = localized("Save Current Dock as Profile");
    // The action name goes along to deleteProfiles, so the step keeps this name instead of
    // becoming "Delete Profile".
    registerUndo(actionName, [id = profile.id, actionName](AppModel& model) {
        model.deleteProfiles({id}, actionName);
    });
}

// Identifiers the library does not know are harmless: when nothing was removed, there is no save
// and no undo step. Otherwise the removed records are kept in the undo step, and restoreProfiles
// puts them back from there.
void AppModel::deleteProfiles(const std::set<Uuid>& ids, const std::optional<QString>& actionName) {
    std::vector<ProfileLibrary::Removed> removed;
    editProfiles([&](ProfileLibrary& library) {
        removed = library.remove(ids);
        return std::vector<Uuid>(ids.begin(), ids.end());
    });
    if (removed.empty()) return;
    if (selection_ && ids.contains(*selection_)) setSelection(std::nullopt);
    scheduleSave();
    const QString name = actionName.value_or(localized("Delete Profile"));
    registerUndo(name, [removed, name](AppModel& model) { model.restoreProfiles(removed, name); });
}

void AppModel::restoreProfiles(const std::vector<ProfileLibrary::Removed>& records,
                               const QString& actionName) {
    // A record whose profile is back already is skipped by the library; its redo must not
    // delete that other profile.
    std::set<Uuid> restored;
    // This must be worked out before the edit, because afterwards every restored profile would be
    // found. With records for A and B and B already present, the set holds only A, so redo deletes
    // A and leaves B alone.
    for (const auto& record : records) {
        if (!library_.profile(record.profile.id)) restored.insert(record.profile.id);
    }
    editProfiles([&](ProfileLibrary& library) {
        library.restore(records);
        std::vector<Uuid> back;
        for (const auto& record : records) back.push_back(record.profile.id);
        return back;
    });
    setSelection(records.empty() ? std::nullopt : std::optional<Uuid>(records.front().profile.id));
    scheduleSave();
    registerUndo(actionName, [restored, actionName](AppModel& model) {
        model.deleteProfiles(restored, actionName);
    });
}

void AppModel::updateFromCurrentDock(const Uuid& id) {
    std::optional<DockLayout> layout = readCurrent();
    if (!layout || !layout->isUsable()) {
        setProblem(localized("Quorvel couldn’t read your Dock’s settings."));
        return;
    }
    if (auto key = keyHoldingNonFiniteNumber(layout->values)) {
        setProblem(
            localized("Your Dock’s “%@” setting isn’t a number Quorvel can save, so the "
                      "profile wasn’t updated.",
                      QString::fromStdString(*key)));
        return;
    }
    // A profile deleted meanwhile must not become the active one by its stale identifier.
    if (!library_.profile(id)) return;
    // This also schedules the save and registers the undo step, so neither is done here.
    replaceLayout(id, *layout);
    setActiveID(id);
    setCurrent(*layout);
}

// This is its own inverse. Replacing layout A with B registers a call with A, and undoing that
// registers one with B. Each call passes the current time, also when it runs as an undo.
void AppModel::replaceLayout(const Uuid& id, const DockLayout& layout) {
    std::optional<DockLayout> previous;
    const ReferenceDate time = now();
    editProfiles([&](ProfileLibrary& library) {
        previous = library.update(id, layout, time);
        return std::vector{id};
    });
    // No previous layout means the library updated nothing, so there is nothing to save or undo.
    if (!previous) return;
    scheduleSave();
    registerUndo(
        localized("Update from Current Dock"),
        [id, previous = *previous](AppModel& model) { model.replaceLayout(id, previous); });
}

void AppModel::rename(const Uuid& id, const QString& name) {
    const Profile* profile = library_.profile(id);
    if (!profile) return;
    // The name is copied before the edit because the pointer leads into the library, where the
    // rename changes it.
    const std::string oldName = profile->name;
    bool renamed = false;
    editProfiles([&](ProfileLibrary& library) {
        renamed = library.rename(id, name.toStdString());
        return std::vector{id};
    });
    // The library decides whether the name is taken. A refused one leaves neither a save nor an
    // undo step.
    if (!renamed) return;
    scheduleSave();
    registerUndo(localized("Rename"), [id, oldName](AppModel& model) {
        model.rename(id, QString::fromStdString(oldName));
    });
}

void AppModel::setSymbol(const Uuid& id, const QString& symbol) {
    editProfiles([&](ProfileLibrary& library) {
        library.setSymbol(id, symbol.toStdString());
        return std::vector{id};
    });
    scheduleSave();
}

void AppModel::move(const std::set<std::size_t>& offsets, std::size_t destination) {
    editProfiles([&](ProfileLibrary& library) {
        library.move(offsets, destination);
        return std::vector<Uuid>{};  // the same profiles in another order
    });
    scheduleSave();
}

void AppModel::duplicate(const Uuid& id) {
    const Profile* profile = library_.profile(id);
    if (!profile) return;
    // In English, "Work" gives "Work copy". The name is built before the edit, while the pointer
    // into the library is still good.
    const std::string name =
        localized("%@ copy", QString::fromStdString(profile->name)).toStdString();
    std::optional<Profile> copy;
    const ReferenceDate time = now();
    editProfiles([&](ProfileLibrary& library) {
        copy = library.duplicate(id, name, time);
        return copy ? std::vector{copy->id} : std::vector<Uuid>{};
    });
    if (!copy) return;
    setSelection(copy->id);
    scheduleSave();
    const QString actionName = localized("Duplicate");
    registerUndo(actionName, [copyID = copy->id, actionName](AppModel& model) {
        model.deleteProfiles({copyID}, actionName);
    });
}

void AppModel::exportProfiles(const std::vector<Uuid>& ids) {
    // The profiles are copied, so the file holds them as they were when the export began, whatever
    // happens to the library while the dialog is open. Identifiers no longer in the library are
    // skipped, and if none remain no dialog appears.
    std::vector<Profile> profiles;
    for (const Uuid& id : ids) {
        if (const Profile* profile = library_.profile(id)) profiles.push_back(*profile);
    }
    if (profiles.empty()) return;
    const QString base = profiles.size() == 1 ? QString::fromStdString(profiles.front().name)
                                              : localized("Quorvel Profiles");
    FileChooser::SaveRequest request;
    request.allowedSuffixes = jsonSuffixes;
    // The extension is passed with its length, so it need not end in a null character.
    request.proposedName =
        fileNameSafe(base) + QLatin1Char('.') +
        QString::fromUtf8(ProfileFile::fileExtension.data(), ProfileFile::fileExtension.size());
    request.canCreateFolders = true;
    const std::optional<QString> path = ports_.fileChooser->chooseSaveFile(request);
    // A cancelled dialog ends the export without a message.
    if (!path || path->isEmpty()) return;
    try {
        // Failures in building the data and in writing it both end in the same message.
        writeAtomically(*path, ProfileFile::data(profiles));
    } catch (const std::exception& error) {
        setProblem(localized("The profile couldn’t be saved: %@", describe(error)));
    }
}

void AppModel::exportAll() {
    std::vector<Uuid> ids;
    for (const Profile& profile : library_.profiles) ids.push_back(profile.id);
    exportProfiles(ids);
}

void AppModel::importProfiles() {
    FileChooser::OpenRequest request;
    request.allowedSuffixes = jsonSuffixes;
    request.allowsMultiple = true;
    request.message = localized("Choose Quorvel profile files (.quorvel.json).");
    const std::optional<QStringList> paths = ports_.fileChooser->chooseOpenFiles(request);
    if (!paths) return;

    // This gathers the identifiers from all chosen files. If three files bring two profiles, an
    // error and one profile, it holds three: the last is selected, and a single undo removes them
    // all.
    std::vector<Uuid> inserted;
    for (const QString& path : *paths) {
        std::vector<Profile> profiles;
        try {
            // Never a blocking open: a FIFO chosen by mistake must not hang the application.
            const std::string data =
                files::readWhole(path.toStdString(), "Cannot read the profile file");
            profiles = ProfileFile::profiles(data, now());
        } catch (...) {
            setProblem(importProblem(QFileInfo(path).fileName(), std::current_exception()));
            continue;
        }
        std::optional<std::string> nonFinite;
        // The whole file is checked before any of its profiles is added, so a file is imported
        // entirely or not at all. The first key found is the one named in the message.
        for (const Profile& profile : profiles) {
            if (!nonFinite) nonFinite = keyHoldingNonFiniteNumber(profile.layout.values);
        }
        if (nonFinite) {
            setProblem(
                localized("“%@” has a profile whose “%@” isn’t a number Quorvel can save, "
                          "so it wasn’t imported.",
                          QFileInfo(path).fileName(), QString::fromStdString(*nonFinite)));
            continue;
        }
        editProfiles([&](ProfileLibrary& library) {
            std::vector<Uuid> added;
            // The profiles are moved into the library and must not be read afterwards; the
            // identifier is taken from what add returns.
            for (Profile& profile : profiles) added.push_back(library.add(std::move(profile)).id);
            inserted.insert(inserted.end(), added.begin(), added.end());
            return added;
        });
    }
    if (!inserted.empty()) {
        setSelection(inserted.back());
        scheduleSave();
        const QString actionName = localized("Import Profiles");
        registerUndo(actionName,
                     [ids = std::set<Uuid>(inserted.begin(), inserted.end()),
                      actionName](AppModel& model) { model.deleteProfiles(ids, actionName); });
    }
    // The window opens even when no file could be imported; only a cancelled dialog skips it.
    openWindow(mainWindow);
}

}  // namespace quorvel

// The model's library file: read at start-up, on the file worker or at once, and written after
// changes, by the file worker or at once at quit.
#include <QPointer>

#include "app/model/AppModel.h"
#include "app/model/ModelLog.h"
#include "app/model/ModelText.h"
#include "core/profiles/LibraryFileError.h"

namespace quorvel {

using ModelText::describe;
using ModelText::localized;

namespace {

constexpr std::chrono::milliseconds saveDelay{600};

}  // namespace

void AppModel::refreshFromSystem() {
    setCurrent(readCurrent());
    refreshBackups();
}

void AppModel::refreshBackups() {
    setBackups(readBackups());
}

AppModel::Loaded AppModel::loadFile(const LibraryFile& file,
                                    std::optional<LibraryFile::Waiting>* waiting,
                                    std::chrono::milliseconds sinceLast) {
    Loaded loaded;
    try {
        std::optional<LibraryFile::Loaded> read =
            waiting ? file.lookAgain(*waiting, sinceLast) : file.loadWithIdentity();
        if (!read) {
            loaded.beingWritten = true;
            return loaded;
        }
        loaded.library = std::move(read->library);
        loaded.identity = read->identity;
        return loaded;
    } catch (const LibraryFileError& error) {
        if (error.kind() == LibraryFileError::Kind::newerVersion) {
            loaded.readOnly = true;
            loaded.problem = localized(
                "Your profiles were saved by a newer version of Quorvel. Update Quorvel to open "
                "them; nothing was changed.");
        } else {
            // A new list, also where the library was read again while Quorvel ran.
            loaded.library = ProfileLibrary();
            loaded.problem = localized(
                "Your saved profiles couldn’t be read, so Quorvel started a new list. The old "
                "file was kept as “%@” in the same folder.",
                QString::fromStdString(error.movedTo().filename().string()));
        }
    } catch (const std::exception& error) {
        loaded.readOnly = true;
        loaded.problem = localized("Your profiles couldn’t be opened: %@", describe(error));
    }
    return loaded;
}

void AppModel::finishLoad(Loaded loaded) {
    if (loaded.library) {
        // Taken as it is (setLibrary() would keep the old library were the two equal); no
        // profile has a kept signature yet.
        library_ = std::move(*loaded.library);
        forgetAllKept();
        emit libraryChanged();
    }
    // What was edited before is gone with the library it was made on.
    savedChanges_ = changes_;
    if (loaded.readOnly) setReadOnly(true);
    if (loaded.problem) setProblem(std::move(loaded.problem));
    watchFile();
    tellCopiesFromLastRun();
}

void AppModel::load() {
    refreshFromSystem();
    if (!services_.file) return;
    ports_.fileWorker->wait();
    Loaded loaded = loadFile(*services_.file);
    fileState_->known = loaded.identity;
    fileState_->savedChanges = changes_;
    finishLoad(std::move(loaded));
}

void AppModel::loadInBackground(std::function<void()> then) {
    refreshFromSystem();
    if (!services_.file) {
        if (then) then();
        return;
    }
    afterLoad_ = std::move(then);
    startLoading();
}

void AppModel::startLoading() {
    loading_ = true;
    setBusy(true);
    waiting_ = std::make_shared<std::optional<LibraryFile::Waiting>>();
    lastLook_.reset();
    lookAtFile();
}

void AppModel::lookAtFile() {
    lookTask_.reset();
    const Clock::Time now = ports_.clock->now();
    const auto sinceLast =
        lastLook_ ? std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastLook_)
                  : std::chrono::milliseconds{0};
    lastLook_ = now;
    auto loaded = std::make_shared<Loaded>();
    ports_.fileWorker->run(
        [file = *services_.file, loaded, waiting = waiting_, state = fileState_, changes = changes_,
         sinceLast] {
            *loaded = loadFile(file, waiting.get(), sinceLast);
            if (loaded->beingWritten) return;
            state->known = loaded->identity;
            state->savedChanges = changes;
        },
        [model = QPointer<AppModel>(this), loaded] {
            if (model) model->finishBackgroundLoad(std::move(*loaded));
        });
}

QString AppModel::waitingNotice() const {
    return localized(
        "Another program is writing your profiles file “%@”. Quorvel shows your profiles as soon "
        "as it’s done.",
        QString::fromStdString(services_.file->url().string()));
}

void AppModel::finishBackgroundLoad(Loaded loaded) {
    if (loaded.beingWritten) {
        // Neither an empty list nor a write: the file is looked at again in a moment, and read
        // as soon as it reads whole.
        setNotice(waitingNotice());
        lookTask_ =
            ports_.clock->schedule(LibraryFile::settlePause, [model = QPointer<AppModel>(this)] {
                if (model) model->lookAtFile();
            });
        return;
    }
    if (notice_ == waitingNotice()) setNotice(std::nullopt);
    loading_ = false;
    finishLoad(std::move(loaded));
    setBusy(false);
    qCDebug(modelLog) << "The library is loaded:" << library_.profiles.size() << "profiles";
    if (std::function<void()> then = std::exchange(afterLoad_, {})) then();
}

void AppModel::watchFile() {
    if (!services_.file || readOnly_) return;
    if (watcher_) {
        watcher_->watch();
        return;
    }
    watcher_ = std::make_unique<LibraryWatcher>(services_.file->url(), ports_.clock,
                                                [this] { checkFile(); });
}

bool AppModel::canSave() const {
    return services_.file && !readOnly_ && !loading_;
}

void AppModel::scheduleSave() {
    if (!canSave()) return;
    if (saveTask_) saveTask_->cancel();
    saveTask_ = ports_.clock->schedule(saveDelay, [model = QPointer<AppModel>(this)] {
        if (model) model->saveInBackground();
    });
}

AppModel::SaveOutcome AppModel::saveKnown(const LibraryFile& file, const ProfileLibrary& library,
                                          FileState& state, std::uint64_t changes) {
    SaveOutcome outcome;
    outcome.changes = changes;
    try {
        try {
            state.known = file.save(library, state.known);
        } catch (const LibraryFileError& error) {
            if (error.kind() != LibraryFileError::Kind::changedElsewhere) throw;
            // Both are kept: the other program's file where it is, ours beside it. The known
            // text stays the one before, so that the next look takes theirs.
            outcome.beside = file.saveBeside(library);
        }
        state.savedChanges = changes;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

void AppModel::finishSave(const SaveOutcome& outcome, bool quitting) {
    if (outcome.failure) {
        setProblem(localized("Quorvel couldn’t save your profiles: %@", describe(outcome.failure)));
        return;
    }
    savedChanges_ = std::max(savedChanges_, outcome.changes);
    watchFile();
    if (!outcome.beside) {
        emit libraryWritten();
        return;
    }
    qCWarning(modelLog).noquote() << localized(
        "Another program changed your profiles file “%@”, so Quorvel left it as it is and saved "
        "your changes as “%@” in the same folder.",
        QString::fromStdString(services_.file->url().filename().string()),
        QString::fromStdString(outcome.beside->filename().string()));
    if (quitting) {
        keepForNextStart(*outcome.beside);
        return;
    }
    tellConflict(LibraryConflict{*outcome.beside, false});
    // The windows show what is on disk now, unless changes made meanwhile wait for their save.
    checkFile();
}

void AppModel::finishSaveInFlight(const std::shared_ptr<SaveOutcome>& outcome) {
    if (std::erase(savesInFlight_, outcome) == 0) return;
    finishSave(*outcome, false);
}

void AppModel::saveInBackground() {
    saveTask_.reset();
    if (!canSave() || !hasUnsavedChanges()) return;
    // The copy shares every profile's tiles with the library until one of them changes, so it
    // costs next to nothing here; the worker encodes and writes it, one save after the other, so
    // two saves never interleave.
    auto snapshot = std::make_shared<const ProfileLibrary>(library_);
    auto outcome = std::make_shared<SaveOutcome>();
    savesInFlight_.push_back(outcome);
    ports_.fileWorker->run(
        [file = *services_.file, snapshot, outcome, state = fileState_,
         changes = changes_]() mutable {
            *outcome = saveKnown(file, *snapshot, *state, changes);
            // Let go here of what only the save held, rather than on the main thread.
            snapshot.reset();
        },
        [model = QPointer<AppModel>(this), outcome] {
            if (model) model->finishSaveInFlight(outcome);
        });
}

void AppModel::saveNow() {
    // A copy already told is not told again, decided on or not: the alert named both files.
    writeAtOnce(true);
}

void AppModel::writeAtOnce(bool quitting) {
    if (saveTask_) {
        saveTask_->cancel();
        saveTask_.reset();
    }
    // After the write in flight, never beside it; and a load in flight ends first, so that a
    // quit while loading writes nothing over the file.
    ports_.fileWorker->wait();
    // The saves in flight are done; their follow-ups, which may never run at a quit, run here.
    for (const std::shared_ptr<SaveOutcome>& outcome : std::exchange(savesInFlight_, {})) {
        finishSave(*outcome, quitting);
    }
    if (!canSave()) return;
    savedChanges_ = std::max(savedChanges_, fileState_->savedChanges);
    if (!hasUnsavedChanges()) return;
    finishSave(saveKnown(*services_.file, library_, *fileState_, changes_), quitting);
}

void AppModel::checkFile() {
    if (!services_.file || readOnly_ || loading_) return;
    auto reading = std::make_shared<std::optional<LibraryFile::Reading>>();
    ports_.fileWorker->run(
        [file = *services_.file, state = fileState_, reading] {
            if (state->known.stillAt(file.url())) return;
            try {
                *reading = file.read();
            } catch (const std::exception& error) {
                // Not readable now: the next change tells again.
                qCDebug(modelLog) << "The changed library cannot be read:" << error.what();
            }
        },
        [model = QPointer<AppModel>(this), reading] {
            if (model && *reading) model->takeReading(std::move(**reading));
        });
}

void AppModel::takeReading(LibraryFile::Reading reading) {
    // Changes not yet saved go beside the other program's file at their save, which then reads
    // that file.
    if (readOnly_ || loading_ || hasUnsavedChanges()) return;
    if (!reading.missing) {
        // Cut short, being written, or of a newer version: the library stays as it is until
        // the file reads whole. Only the start-up load judges a file damaged.
        if (!reading.content || !reading.content->library) return;
        library_ = std::move(*reading.content->library);
        forgetAllKept();
        // What could be undone was done on profiles that may be there no more.
        if (undoManager_) undoManager_->removeAllActions();
        emit libraryChanged();
    }
    // From now on the file is known as it is: a missing one is made again by the next save.
    ports_.fileWorker->run(
        [state = fileState_, identity = reading.identity] { state->known = identity; }, [] {});
}

}  // namespace quorvel

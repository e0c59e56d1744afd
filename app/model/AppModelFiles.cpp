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

AppModel::Loaded AppModel::loadFile(const LibraryFile& file) {
    Loaded loaded;
    try {
        return Loaded{file.load(), std::nullopt, false};
    } catch (const LibraryFileError& error) {
        if (error.kind() == LibraryFileError::Kind::newerVersion) {
            loaded.readOnly = true;
            loaded.problem = localized(
                "Your profiles were saved by a newer version of Quorvel. Update Quorvel to open "
                "them; nothing was changed.");
        } else {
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
    if (loaded.readOnly) setReadOnly(true);
    if (loaded.problem) setProblem(std::move(loaded.problem));
}

void AppModel::load() {
    refreshFromSystem();
    if (!services_.file) return;
    finishLoad(loadFile(*services_.file));
}

void AppModel::loadInBackground(std::function<void()> then) {
    refreshFromSystem();
    if (!services_.file) {
        if (then) then();
        return;
    }
    loading_ = true;
    setBusy(true);
    auto loaded = std::make_shared<Loaded>();
    ports_.fileWorker->run([file = *services_.file, loaded] { *loaded = loadFile(file); },
                           [model = QPointer<AppModel>(this), loaded, then = std::move(then)] {
                               if (model) model->finishBackgroundLoad(std::move(*loaded), then);
                           });
}

void AppModel::finishBackgroundLoad(Loaded loaded, const std::function<void()>& then) {
    loading_ = false;
    finishLoad(std::move(loaded));
    setBusy(false);
    qCDebug(modelLog) << "The library is loaded:" << library_.profiles.size() << "profiles";
    if (then) then();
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

void AppModel::saveInBackground() {
    saveTask_.reset();
    if (!canSave()) return;
    // The copy shares every profile's tiles with the library until one of them changes, so it
    // costs next to nothing here; the worker encodes and writes it, one save after the other, so
    // two saves never interleave.
    auto snapshot = std::make_shared<const ProfileLibrary>(library_);
    auto failure = std::make_shared<std::exception_ptr>();
    ports_.fileWorker->run(
        [file = *services_.file, snapshot, failure]() mutable {
            try {
                file.save(*snapshot);
            } catch (...) {
                *failure = std::current_exception();
            }
            // Let go here of what only the save held, rather than on the main thread.
            snapshot.reset();
        },
        [model = QPointer<AppModel>(this), failure] {
            if (!model) return;
            if (*failure) {
                model->setProblem(
                    localized("Quorvel couldn’t save your profiles: %@", describe(*failure)));
            } else {
                emit model->libraryWritten();
            }
        });
}

void AppModel::saveNow() {
    if (saveTask_) {
        saveTask_->cancel();
        saveTask_.reset();
    }
    // After the write in flight, never beside it; and a load in flight ends first, so that a
    // quit while loading writes nothing over the file.
    ports_.fileWorker->wait();
    if (!canSave()) return;
    try {
        services_.file->save(library_);
    } catch (const std::exception& error) {
        setProblem(localized("Quorvel couldn’t save your profiles: %@", describe(error)));
        return;
    }
    emit libraryWritten();
}

}  // namespace quorvel

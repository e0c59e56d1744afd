#pragma once

#include <memory>

#include "app/model/AppModel.h"
#include "bench/FileStoreFixture.h"
#include "core/switching/BackupShelf.h"
#include "tests/support/ManualClock.h"

namespace quorvel::bench {

// The model's services over a file store fixture: the library file and the backups in its
// folder's "Quorvel", the Dock's file store, every file existing, dated by `clock`.
inline AppModel::Services modelServices(const FileStoreFixture& files,
                                        const std::shared_ptr<ManualClock>& clock) {
    AppModel::Services services;
    services.file = LibraryFile(files.folder() / "Quorvel" / "profiles.json");
    services.locator = files.locator();
    services.switcher = std::make_shared<Quorveler>(
        files.preferences(), BackupShelf(files.folder() / "Quorvel" / "Backups"), files.locator(),
        [clock] { return clock->now(); });
    return services;
}

}  // namespace quorvel::bench

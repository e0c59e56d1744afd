#pragma once

#include <memory>

#include "app/model/AppModel.h"
#include "bench/FileStoreFixture.h"
#include "core/switching/BackupShelf.h"
#include "tests/support/ManualClock.h"

namespace quorvel::bench {

// A loaded model without a library file, switching over the file store of `files` on a manual
// clock (backups in the fixture's folder).
inline std::unique_ptr<AppModel> makeFileStoreModel(const FileStoreFixture& files) {
    auto clock = std::make_shared<ManualClock>();
    AppModel::Services services;
    services.locator = files.locator();
    services.switcher =
        std::make_shared<Quorveler>(files.preferences(), BackupShelf(files.folder() / "Backups"),
                                    files.locator(), [clock] { return clock->now(); });
    ModelPorts ports;
    ports.clock = clock;
    auto model = std::make_unique<AppModel>(std::move(services), ports);
    model->load();
    return model;
}

}  // namespace quorvel::bench

#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "app/model/AppModel.h"
#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "core/switching/BackupShelf.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"

namespace quorvel::bench {

// The application model over a temporary Dock file store of 12 tiles and a manual clock, for
// benchmarks of the views that observe it. The clock never moves, so no save is ever written; the
// settings go to a home of the benchmark's own, never the user's (made before anything reads them).
class BenchModel {
public:
    BenchModel() : files_(dockDomain(12)), clock_(std::make_shared<ManualClock>()) {
        ::setenv("XDG_CONFIG_HOME", qPrintable(home_.path()), 1);
        AppModel::Services services;
        services.locator = files_.locator();
        services.switcher = std::make_shared<Quorveler>(
            files_.preferences(), BackupShelf(files_.folder() / "Backups"), files_.locator(),
            [clock = clock_] { return clock->now(); });
        ModelPorts ports;
        ports.clock = clock_;
        model_ = std::make_unique<AppModel>(std::move(services), test::completedPorts(ports));
    }

    AppModel& model() { return *model_; }

private:
    QTemporaryDir home_;
    FileStoreFixture files_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<AppModel> model_;
};

}  // namespace quorvel::bench

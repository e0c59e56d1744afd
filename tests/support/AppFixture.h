#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "core/dock/DockLayout.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/EnvironmentGuard.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MemoryConfirmer.h"
#include "tests/support/MemoryDockRestartListener.h"
#include "tests/support/MemoryFileChooser.h"
#include "tests/support/MemoryFileViewer.h"
#include "tests/support/MemoryWindowOpener.h"
#include "tests/support/ScriptedPreferences.h"
#include "tests/support/TestEnvironment.h"

namespace quorvel::test {

// A model over a data folder of the case's own, Dock preferences in memory, a locator the case
// sets up, the test's clock and every port in memory; the user defaults start empty.
class AppFixture : public ::testing::Test {
public:
    // `kind`: the application object the program needs; `dock`: what the live Dock shows first.
    explicit AppFixture(TestApplication kind,
                        DomainDictionary dock = layoutOf({"Finder", "Mail"}).values)
        : kind_(kind), initialDock_(std::move(dock)) {}

    void SetUp() override;
    void TearDown() override;

    // Builds the model (again) over the fixture's services and ports; cases that prepare files
    // first call it after preparing them. `withFile`: whether the model has a library file.
    virtual AppModel& makeModel(bool withFile = true);
    AppModel& model() { return *model_; }
    // The ports as the model takes them.
    ModelPorts ports() const;

    // Adds a profile directly (no undo, no save) and returns its id.
    Uuid addProfile(const std::string& name, const DockLayout& layout = layoutOf({"Finder"}));
    std::vector<std::string> names() const;
    // Makes the live Dock show these apps, or this layout, as read on the next refresh.
    void setDock(const std::vector<std::string>& appLabels);
    void setDock(const DockLayout& layout);

    std::filesystem::path dataFolder() const;     // <XDG_DATA_HOME>/Quorvel
    std::filesystem::path libraryPath() const;    // …/profiles.json
    std::filesystem::path backupsFolder() const;  // …/Backups

    std::unique_ptr<QTemporaryDir> temp_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<ScriptedPreferences> preferences_;
    std::shared_ptr<FakeLocator> locator_;
    std::shared_ptr<MemoryConfirmer> confirmer_;
    std::shared_ptr<MemoryFileChooser> chooser_;
    std::shared_ptr<MemoryFileViewer> viewer_;
    std::shared_ptr<MemoryWindowOpener> opener_;
    std::shared_ptr<MemoryDockRestartListener> restarts_;
    // None: file work done at once on the calling thread.
    std::shared_ptr<FileWorker> fileWorker_;
    std::unique_ptr<AppModel> model_;

private:
    TestApplication kind_;
    DomainDictionary initialDock_;
    std::unique_ptr<EnvironmentGuard> environment_;
};

}  // namespace quorvel::test

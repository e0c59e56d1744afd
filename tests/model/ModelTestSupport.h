#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "app/model/ManualClock.h"
#include "app/model/MemoryConfirmer.h"
#include "app/model/MemoryDockRestartListener.h"
#include "app/model/MemoryFileChooser.h"
#include "app/model/MemoryFileViewer.h"
#include "app/model/MemoryWindowOpener.h"
#include "core/DockLayout.h"
#include "core/DockTile.h"
#include "core/FileLocator.h"
#include "core/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {

// The process's folders all point into one temporary folder, set before anything reads them;
// a QCoreApplication exists for the tests that run an event loop.
void ensureTestEnvironment();
std::filesystem::path testRoot();

// UTF-8 text for comparisons with the model's QString texts.
inline std::string str(const std::optional<QString>& text) {
    return text ? text->toStdString() : std::string("<none>");
}

// Memory preferences that can also fail to read or to restart, or run something while the
// Dock restarts.
class ScriptedPreferences final : public DockPreferences {
public:
    explicit ScriptedPreferences(DomainDictionary domain) : memory(std::move(domain)) {}
    MemoryDockPreferences memory;
    bool failReads = false;
    std::optional<int> restartStatus;  // a non-zero exit status of the restart command
    std::function<void()> duringRestart;

    DomainDictionary readDomain() override;
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override {
        memory.write(set, remove);
    }
    void restartDock() override;
};

// One app tile dictionary at /Applications/<label>.app.
PlistValue appTile(const std::string& label, const std::string& bundleID);
DockLayout layoutOf(const std::vector<std::string>& appLabels);
// The domain of a Dock showing those apps, plus a key outside the eight.
DomainDictionary domainOf(const std::vector<std::string>& appLabels);

// A model over a temporary data folder, memory preferences and in-memory ports.
class ModelFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Builds the model (again); tests that prepare files first call it after preparing them.
    AppModel& makeModel(bool withFile = true);
    AppModel& model() { return *model_; }

    std::filesystem::path dataFolder() const;     // <XDG_DATA_HOME>/Quorvel
    std::filesystem::path libraryPath() const;    // …/profiles.json
    std::filesystem::path backupsFolder() const;  // …/Backups
    std::vector<std::filesystem::path> backupFiles() const;
    std::string fileBytes(const std::filesystem::path& path) const;
    void writeFile(const std::filesystem::path& path, const std::string& bytes) const;

    // Adds a profile directly (no undo, no save) and returns its id.
    Uuid addProfile(const std::string& name, const DockLayout& layout);
    std::vector<std::string> names() const;

    std::unique_ptr<QTemporaryDir> temp_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<ScriptedPreferences> preferences_;
    std::shared_ptr<FakeLocator> locator_;
    std::shared_ptr<MemoryConfirmer> confirmer_;
    std::shared_ptr<MemoryFileChooser> chooser_;
    std::shared_ptr<MemoryFileViewer> viewer_;
    std::shared_ptr<MemoryWindowOpener> opener_;
    std::shared_ptr<MemoryDockRestartListener> restarts_;
    std::unique_ptr<UndoManager> undo_;
    std::unique_ptr<AppModel> model_;
};

}  // namespace quorvel::test

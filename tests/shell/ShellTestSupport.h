#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "app/model/ManualClock.h"
#include "app/model/MemoryConfirmer.h"
#include "app/model/MemoryDockRestartListener.h"
#include "app/model/MemoryWindowOpener.h"
#include "core/DockLayout.h"
#include "core/FileLocator.h"
#include "core/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {

// Every location of the process points into one temporary folder, set before anything reads
// them, and the application object exists. Made once per test program.
QApplication& shellApplication();
std::filesystem::path shellTestRoot();

// Memory preferences whose reads can fail.
class TestPreferences final : public DockPreferences {
public:
    explicit TestPreferences(DomainDictionary domain) : memory(std::move(domain)) {}
    MemoryDockPreferences memory;
    bool failReads = false;
    int reads = 0;

    DomainDictionary readDomain() override;
    void write(const DomainDictionary& set, const std::vector<std::string>& remove) override {
        memory.write(set, remove);
    }
    void restartDock() override { memory.restartDock(); }
};

// An app tile at /Applications/<label>.app with the id com.example.<label>.
PlistValue appTile(const std::string& label);
DockLayout layoutOf(const std::vector<std::string>& appLabels);

// A model over a temporary data folder, memory preferences and in-memory ports.
class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    AppModel& model() { return *model_; }
    // Adds a profile directly (no undo, no save).
    Uuid addProfile(const std::string& name, const DockLayout& layout);
    // Makes the live Dock show these apps.
    void setDock(const std::vector<std::string>& appLabels);
    std::filesystem::path backupsFolder() const;

    std::unique_ptr<QTemporaryDir> temp_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<TestPreferences> preferences_;
    std::shared_ptr<FakeLocator> locator_;
    std::shared_ptr<MemoryConfirmer> confirmer_;
    std::shared_ptr<MemoryWindowOpener> opener_;
    std::unique_ptr<AppModel> model_;
};

// The first widget below `root` (or `root` itself) with that accessible name.
template <typename Widget = QWidget>
Widget* findNamed(QWidget* root, const QString& name) {
    if (auto* self = qobject_cast<Widget*>(root); self && root->accessibleName() == name) {
        return self;
    }
    for (Widget* widget : root->findChildren<Widget*>()) {
        if (widget->accessibleName() == name) return widget;
    }
    return nullptr;
}

// Whether the widget would be seen: it and every ancestor up to `root` are not hidden.
bool shownWithin(const QWidget* widget, const QWidget* root);

}  // namespace quorvel::test

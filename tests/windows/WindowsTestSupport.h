#pragma once

#include <gtest/gtest.h>

#include <QApplication>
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
#include "app/model/MemoryFileChooser.h"
#include "app/model/MemoryFileViewer.h"
#include "app/model/MemoryWindowOpener.h"
#include "core/DockLayout.h"
#include "core/FileLocator.h"
#include "core/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {

// The application object and the process's folders (all inside one temporary folder), made once
// before any widget or model.
QApplication& windowsTestApplication();

// One app tile at /Applications/<label>.app; a layout of such apps.
PlistValue appTile(const std::string& label);
DockLayout layoutOf(const std::vector<std::string>& appLabels);

// Runs the event loop until queued refreshes and deferred deletions are done.
void settle();

// A model over memory Dock preferences, a temporary data folder and in-memory ports.
class WindowsFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    AppModel& model() { return *model_; }
    // Keeps a top-level widget until the end of the case; it goes before the model.
    template <typename Widget>
    Widget* own(Widget* widget) {
        widgets_.emplace_back(widget);
        return widget;
    }
    // Adds a profile directly (no undo, no save) and returns its id.
    Uuid addProfile(const std::string& name, const DockLayout& layout = layoutOf({"Finder"}));
    std::vector<std::string> names() const;
    // Makes the live Dock show `layout`, as read on the next refresh.
    void setDock(const DockLayout& layout);

    std::unique_ptr<QTemporaryDir> temp_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<MemoryDockPreferences> preferences_;
    std::shared_ptr<FakeLocator> locator_;
    std::shared_ptr<MemoryConfirmer> confirmer_;
    std::shared_ptr<MemoryFileChooser> chooser_;
    std::shared_ptr<MemoryWindowOpener> opener_;
    std::unique_ptr<AppModel> model_;
    std::vector<std::unique_ptr<QWidget>> widgets_;
};

}  // namespace quorvel::test

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/bars/BarContent.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarState.h"
#include "app/bars/BarTile.h"
#include "app/bars/BarView.h"
#include "app/bars/DisplayBarView.h"
#include "platform/fake/MemoryWindowScanner.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {

// The views of rows and display bars over the test model, a bars state of their own, and a
// launcher over an in-memory workspace and window list.
class BarViewFixture : public ModelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    BarViewServices services() { return {model(), state_, *launcher_}; }
    // Turns rows on (one row) and returns the row; `edit` adjusts it.
    Uuid showRow(const std::function<void(BarRow&)>& edit = {});
    // A display bar for a display that need not be connected.
    Uuid addDisplayBar(const std::function<void(DisplayBar&)>& edit);
    // A layout of `apps` apps named A, B, … and the given other tiles.
    static DockLayout layoutWith(int apps, const std::vector<PlistValue>& others = {});
    static PlistValue link(const std::string& label, const std::string& url);
    static PlistValue folder(const std::string& label, const std::string& path);
    // Runs queued work: the views' refresh, deferred deletes.
    static void settle();

    BarState state_;
    MemoryWorkspace workspace_;
    MemoryWindowScanner windows_;
    std::unique_ptr<BarLauncher> launcher_;
};

}  // namespace quorvel::test

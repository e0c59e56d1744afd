#pragma once

#include <map>
#include <memory>

#include "app/bars/BarController.h"
#include "app/bars/BarPlaceholder.h"
#include "platform/fake/MemoryPointerState.h"
#include "platform/fake/MemoryScreenSource.h"
#include "platform/fake/MemoryWindowScanner.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {

// A bar controller over the test model, in-memory screens (one 1440 × 900 screen whose Dock
// reserves 71 points at the bottom), an in-memory window list and pointer, and real panels
// holding placeholders whose size the test sets.
class BarFixture : public ModelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    BarController& bars() { return *controller_; }
    // The size new panels' content asks for, by row or bar; 600 × 64 when not given.
    std::map<Uuid, QSize> hints;
    QSize hintFor(const Uuid& id) const;
    BarPlaceholder* content(const Uuid& id);

    // Turns rows on with `count` rows; returns their identifiers in order.
    std::vector<Uuid> showRows(int count, bool hideWithDock = true);
    void editBars(const std::function<void(BarSettings&)>& edit);
    // Adds an 800 × 600 screen right of the main one when there is none yet, and sets the mode
    // of its display bar.
    void setSecondScreenBar(DisplayBarMode mode);
    // Runs queued work (the queued synchronisation, deferred deletes).
    static void settle();
    // The panel's frame in Qt's global coordinates; an empty rectangle when there is none.
    QRect frameOf(const Uuid& id);
    bool shown(const Uuid& id);

    std::unique_ptr<MemoryScreenSource> screens_;
    std::unique_ptr<MemoryWindowScanner> windows_;
    std::unique_ptr<MemoryPointerState> pointer_;
    std::unique_ptr<MemoryWorkspace> workspace_;
    double seconds_ = 100;  // the scroll steppers' monotonic clock
    std::unique_ptr<BarController> controller_;
};

}  // namespace quorvel::test

/*
 * Sets up one bar row for a benchmark: the constructor stores the layout as a profile, points a
 * row at it, then builds the launcher and a view over that model, state and launcher. Callers
 * reach these parts by reference, so they are usable only while the row lives.
 */
#pragma once

#include <memory>

#include "app/bars/BarLauncher.h"
#include "app/bars/BarState.h"
#include "app/bars/BarView.h"
#include "bench/BenchModel.h"
#include "platform/fake/MemoryWindowScanner.h"
#include "platform/fake/MemoryWorkspace.h"

namespace quorvel::bench {

// One row above the Dock showing a profile of `layout` in its own (hidden) view, over the bench
// model, with room along the edge for 40 tiles at the Dock's size.
class BenchRow {
public:
    explicit BenchRow(const DockLayout& layout) {
        made_ = std::make_unique<BenchModel>();
        AppModel& model = made_->model();
        model.editLibrary([&](ProfileLibrary& library) {
            library.profiles.push_back(Profile(profile_, "Forty", "dock.rectangle", layout, 0));
        });
        model.editSettings([&](AppSettings& settings) {
            settings.bars.showRows = true;
            // The id is taken after rows are switched on and needs at least one row to exist; the
            // update below finds the row by it.
            row_ = settings.bars.rows().front().id;
            settings.bars.update(row_, [&](BarRow& shown) { shown.profileID = profile_; });
        });
        // 3000 over 40 tiles leaves 75 for each.
        state_.setAvailableLength(3000);
        // The lambda captures `this`, so the row must stay at its address.
        launcher_ = std::make_unique<BarLauncher>(
            BarLauncher::Services{model, [this] { return &workspace_; }, windows_, [] {}});
        view_ = std::make_unique<BarView>(BarViewServices{model, state_, *launcher_}, row_);
    }

    AppModel& model() { return made_->model(); }
    const Uuid& profile() const { return profile_; }
    const Uuid& row() const { return row_; }
    BarState& state() { return state_; }
    BarView& view() { return *view_; }

private:
    std::unique_ptr<BenchModel> made_;
    Uuid profile_ = Uuid::random();
    Uuid row_;
    BarState state_;
    MemoryWorkspace workspace_;
    MemoryWindowScanner windows_;
    // Members are destroyed in reverse order: the view goes before the launcher, and the model
    // last.
    std::unique_ptr<BarLauncher> launcher_;
    std::unique_ptr<BarView> view_;
};

}  // namespace quorvel::bench

#include "app/model/CurrentMatchSearch.h"

#include <QTimer>
#include <chrono>

#include "app/model/AppModel.h"

namespace quorvel {

namespace {
// Well inside one frame, whatever else the turn does.
constexpr std::chrono::milliseconds matchSlice(4);
// The turn that asks also paints, so its own slice is short and checks no file: it finds a
// profile the Dock shows as saved, and leaves one that only the files can settle (apps moved or
// gone) to the slices after. A library of this many profiles, though, is matched in that turn
// whatever it takes: the view then never shows a stale match.
constexpr std::chrono::milliseconds askingSlice(1);
constexpr std::size_t matchedAtOnce = 16;
// A view that asks paints before the search goes on: a slice due at once would run before the
// window system's expose reaches the view, and an opening would wait for it.
constexpr std::chrono::milliseconds oneFrame(16);
}  // namespace

CurrentMatchSearch::CurrentMatchSearch(const AppModel& model, std::function<void()> known,
                                       QObject* owner)
    : QObject(owner), model_(model), known_(std::move(known)), next_(new QTimer(this)) {
    next_->setSingleShot(true);
    connect(next_, &QTimer::timeout, this, [this] { goOn(); });
}

bool CurrentMatchSearch::slice(std::chrono::milliseconds length, std::size_t atLeast,
                               bool stopAtFiles) {
    return model_.knowsCurrentMatch(std::chrono::steady_clock::now() + length, atLeast,
                                    stopAtFiles);
}

bool CurrentMatchSearch::ready() {
    if (next_->isActive()) {
        // A search goes on. Put off by a frame once per slice at most, so that a view asking at
        // every turn still lets it go on.
        if (next_->interval() == 0) next_->start(oneFrame);
        return false;
    }
    // Every place: the active profile first, then each profile.
    const std::size_t profiles = model_.library().count();
    if (slice(askingSlice, profiles <= matchedAtOnce ? profiles + 1 : 0, true)) return true;
    next_->start(oneFrame);
    return false;
}

void CurrentMatchSearch::goOn() {
    // Later slices keep to their time, however long a profile takes: hundreds of tiles each.
    if (!slice(matchSlice, 1, false)) {
        next_->start(0);
        return;
    }
    if (known_) known_();
}

}  // namespace quorvel

#include "app/model/CurrentMatchSearch.h"

#include <chrono>

#include "app/model/AppModel.h"
#include "app/model/CoalescedRefresh.h"

namespace quorvel {

namespace {
// Well inside one frame, whatever else the turn does.
constexpr std::chrono::milliseconds matchSlice(4);
}  // namespace

CurrentMatchSearch::CurrentMatchSearch(const AppModel& model, std::function<void()> known,
                                       QObject* owner)
    : QObject(owner),
      model_(model),
      known_(std::move(known)),
      next_(new CoalescedRefresh(this, [this] { goOn(); })) {}

bool CurrentMatchSearch::slice() {
    if (!model_.current()) return true;
    const auto deadline = std::chrono::steady_clock::now() + matchSlice;
    return model_.knowsCurrentMatch(deadline);
}

bool CurrentMatchSearch::ready() {
    if (slice()) return true;
    next_->request();
    return false;
}

void CurrentMatchSearch::goOn() {
    if (!slice()) {
        next_->request();
    } else if (known_) {
        known_();
    }
}

}  // namespace quorvel

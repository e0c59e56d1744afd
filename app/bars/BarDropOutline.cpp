/*
 * Turns drag enter, leave and drop calls into the bar's end-targeted flag, with over_ holding the
 * latest news and settling_ keeping at most one settle() queued.
 */
#include "app/bars/BarDropOutline.h"

#include <QMetaObject>

#include "app/bars/BarContent.h"

namespace quorvel {

BarDropOutline::BarDropOutline(BarContent* bar, AppModel& model, BarState& state)
    : QObject(bar), bar_(bar), model_(model), state_(state) {}

void BarDropOutline::entered(const TileDrop::Info& info) {
    over_ = true;
    const TileDrop end({std::nullopt, std::nullopt, bar_->profileID()}, model_, state_);
    bar_->setEndTargeted(end.validateDrop(info));
}

void BarDropOutline::left() {
    over_ = false;
    if (settling_) return;
    settling_ = true;
    // Queued on this object, so Qt discards the call if the outline is destroyed first.
    QMetaObject::invokeMethod(this, &BarDropOutline::settle, Qt::QueuedConnection);
}

void BarDropOutline::dropped() {
    over_ = false;
    bar_->setEndTargeted(false);
}

void BarDropOutline::settle() {
    settling_ = false;
    if (!over_) bar_->setEndTargeted(false);
}

}  // namespace quorvel

#pragma once

#include <utility>

namespace quorvel {

// Stores `value` in `field` and tells the owner's observers through `changed` only when the
// value really differs, so an unchanged write never wakes anyone.
template <typename Owner, typename T, typename Signal>
void assignChanged(Owner* owner, T& field, T value, Signal changed) {
    if (field == value) return;
    field = std::move(value);
    emit(owner->*changed)();
}

}  // namespace quorvel

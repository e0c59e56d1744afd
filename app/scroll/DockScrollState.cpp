#include "app/scroll/DockScrollState.h"

namespace quorvel {

namespace {

template <typename T, typename Signal>
void assign(DockScrollState* state, T& field, T value, Signal changed) {
    if (field == value) return;
    field = std::move(value);
    emit(state->*changed)();
}

}  // namespace

void DockScrollState::setTarget(std::optional<Uuid> target) {
    assign(this, target_, std::move(target), &DockScrollState::targetChanged);
}

void DockScrollState::setProgress(double progress) {
    assign(this, progress_, progress, &DockScrollState::progressChanged);
}

void DockScrollState::setExplaining(bool explaining) {
    assign(this, explaining_, explaining, &DockScrollState::explainingChanged);
}

void DockScrollState::setWaiting(bool waiting) {
    assign(this, waiting_, waiting, &DockScrollState::waitingChanged);
}

void DockScrollState::setNeedsPermission(bool needsPermission) {
    assign(this, needsPermission_, needsPermission, &DockScrollState::needsPermissionChanged);
}

}  // namespace quorvel

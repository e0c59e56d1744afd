/*
 * Passes each new value to assignChanged() together with its field and the signal that announces
 * it, so all five setters follow one rule. Setting progress to 0 when it is 0 already, as repeated
 * hiding does, therefore wakes no observer.
 */
#include "app/scroll/DockScrollState.h"

#include "app/model/AssignChanged.h"

namespace quorvel {

void DockScrollState::setTarget(std::optional<Uuid> target) {
    assignChanged(this, target_, std::move(target), &DockScrollState::targetChanged);
}

void DockScrollState::setProgress(double progress) {
    assignChanged(this, progress_, progress, &DockScrollState::progressChanged);
}

void DockScrollState::setExplaining(bool explaining) {
    assignChanged(this, explaining_, explaining, &DockScrollState::explainingChanged);
}

void DockScrollState::setWaiting(bool waiting) {
    assignChanged(this, waiting_, waiting, &DockScrollState::waitingChanged);
}

void DockScrollState::setNeedsPermission(bool needsPermission) {
    assignChanged(this, needsPermission_, needsPermission,
                  &DockScrollState::needsPermissionChanged);
}

}  // namespace quorvel

#include "app/shell/ActivationState.h"

namespace quorvel {

ActivationState& ActivationState::shared() {
    static auto* state = new ActivationState;
    return *state;
}

ActivationState::ActivationState(QObject* parent) : QObject(parent) {}

void ActivationState::setPolicy(ActivationPolicy policy) {
    if (policy_ == policy) return;
    policy_ = policy;
    emit policyChanged(policy);
}

void ActivationState::yieldActivation(const RunningApplication& to) {
    yieldedTo_ = to;
}

}  // namespace quorvel

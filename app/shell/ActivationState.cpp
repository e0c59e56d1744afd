/*
 * Records the activation policy and the application last yielded to, and emits policyChanged only
 * when the policy really changes.
 */
#include "app/shell/ActivationState.h"

namespace quorvel {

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

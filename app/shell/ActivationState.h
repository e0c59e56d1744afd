#pragma once

#include <QObject>
#include <optional>

#include "platform/RunningApplication.h"

namespace quorvel {

// Whether the application shows itself as an ordinary application (a window and its menus) or
// lives in the tray only. Linux desktops have no such switch, so the state is only recorded:
// the window opener sets it to regular, the return to tray-only mode sets it back, and tests
// read it.
enum class ActivationPolicy { regular, accessory };

class ActivationState : public QObject {
    Q_OBJECT

public:
    // The application starts in the tray only.
    explicit ActivationState(QObject* parent = nullptr);

    ActivationPolicy policy() const { return policy_; }
    void setPolicy(ActivationPolicy policy);

    // The application asked to be the active one; windows come forward on their own here, so
    // this is counted only.
    void activate() { ++activations_; }
    int activations() const { return activations_; }

    // The application gave up being active in favour of another application, which was then
    // asked to come forward.
    void yieldActivation(const RunningApplication& to);
    const std::optional<RunningApplication>& yieldedTo() const { return yieldedTo_; }

signals:
    void policyChanged(quorvel::ActivationPolicy policy);

private:
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    int activations_ = 0;
    std::optional<RunningApplication> yieldedTo_;
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <optional>

#include "core/dock/Uuid.h"

namespace quorvel {

// What the scroll card and the Scrolling settings show of scrolling over the Dock. Each setter
// notifies only when the value really changes. Main thread only.
class DockScrollState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The profile the card previews; none while no card shows.
    const std::optional<Uuid>& target() const { return target_; }
    void setTarget(std::optional<Uuid> target);
    // The countdown, 0...1.
    double progress() const { return progress_; }
    void setProgress(double progress);
    // The Scrolling tab explains the permission.
    bool explaining() const { return explaining_; }
    void setExplaining(bool explaining);
    // Polling for the permission after it was asked for.
    bool waiting() const { return waiting_; }
    void setWaiting(bool waiting);
    // Scrolling over the Dock was switched off, or not on, for lack of the permission.
    bool needsPermission() const { return needsPermission_; }
    void setNeedsPermission(bool needsPermission);

signals:
    void targetChanged();
    void progressChanged();
    void explainingChanged();
    void waitingChanged();
    void needsPermissionChanged();

private:
    std::optional<Uuid> target_;
    double progress_ = 0;
    bool explaining_ = false;
    bool waiting_ = false;
    bool needsPermission_ = false;
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <chrono>
#include <optional>

#include "app/model/DockRestartListener.h"

namespace quorvel {

// The controller of scrolling over the Dock to switch it. For now it keeps only what the model
// and start-up need of it: whether it has been started and the moment of the last Dock restart,
// which a switch by scrolling counts its minimum wait from.
class DockScrollController : public QObject, public DockRestartListener {
    Q_OBJECT

public:
    using Uptime = std::chrono::steady_clock::time_point;

    // Created on first use, kept until the process ends.
    static DockScrollController& shared();

    explicit DockScrollController(QObject* parent = nullptr);

    bool started() const { return started_; }
    void setStarted(bool started) { started_ = started; }

    // When started: records now as the last Dock restart (keeping a later one already recorded)
    // and forgets what it worked out about the Dock, which the next scroll works out again.
    // Before the start it does nothing.
    void noteDockRestart() override;

    std::optional<Uptime> lastDockRestart() const { return lastDockRestart_; }

private:
    bool started_ = false;
    std::optional<Uptime> lastDockRestart_;
};

}  // namespace quorvel

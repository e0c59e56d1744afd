/*
 * Holds one controller for the whole process and lets the recorded restart moment only move
 * forward.
 */
#include "app/model/DockScrollController.h"

#include <algorithm>

namespace quorvel {

DockScrollController& DockScrollController::shared() {
    // Never deleted, so no QObject destructor runs during static teardown.
    static auto* controller = new DockScrollController;
    return *controller;
}

DockScrollController::DockScrollController(QObject* parent) : QObject(parent) {}

void DockScrollController::noteDockRestart() {
    if (!started_) return;
    const Uptime now = std::chrono::steady_clock::now();
    lastDockRestart_ = lastDockRestart_ ? std::max(*lastDockRestart_, now) : now;
}

}  // namespace quorvel

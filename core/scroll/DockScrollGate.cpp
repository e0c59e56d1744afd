/*
 * Decides from the setting and the permission alone, holding no state; a refused request leaves
 * the feature off and asks for instructions to be shown.
 */
#include "core/scroll/DockScrollGate.h"

#include "core/bars/BarSettings.h"

namespace quorvel {

bool DockScrollGate::tapRuns(const BarSettings& settings, bool granted) {
    return settings.scrollOverDock && granted;
}

DockScrollGate::TurnOn DockScrollGate::turnOn(bool granted) {
    return granted ? TurnOn::enable : TurnOn::explainFirst;
}

DockScrollGate::AfterRequest DockScrollGate::afterRequest(bool granted) {
    return {granted, !granted};
}

}  // namespace quorvel

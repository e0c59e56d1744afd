#pragma once

namespace quorvel {

class BarSettings;

// When the scroll tap may run, and what switching the feature on leads to.
namespace DockScrollGate {

enum class TurnOn {
    enable,        // the permission is there: switch the setting on
    explainFirst,  // explain the permission before asking for it
};

struct AfterRequest {
    bool enabled = false;
    bool showHowToGrant = false;
    bool operator==(const AfterRequest&) const = default;
};

bool tapRuns(const BarSettings& settings, bool granted);
TurnOn turnOn(bool granted);
AfterRequest afterRequest(bool granted);

}  // namespace DockScrollGate

}  // namespace quorvel

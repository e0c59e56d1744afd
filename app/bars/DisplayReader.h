#pragma once

#include <vector>

#include "core/bars/ConnectedDisplay.h"
#include "platform/ScreenSource.h"

namespace quorvel {

// Turns the screen list into the connected displays the display-bar rules work on, in screen
// order (the primary first). A monitor is recognised by its EDID (maker, model, serial number),
// so it keeps its bar when it moves to another port. One whose EDID has no serial number is
// recognised by its EDID and its connector ("DP-2"), so two of one model each keep their own bar
// on their own port; a screen without a model (virtual screens) is known by its fallback key.
// Reading unchanged screens twice gives equal lists.
class DisplayReader {
public:
    explicit DisplayReader(const ScreenSource& screens) : screens_(screens) {}

    std::vector<ConnectedDisplay> connectedDisplays() const;
    bool separateSpaces() const { return screens_.separateSpaces(); }

    // One screen at `index` of `all`.
    static ConnectedDisplay display(const ScreenInfo& screen, int index,
                                    const std::vector<ScreenInfo>& all);
    // The identifier of a monitor from its EDID, and its connector when the EDID has no serial
    // number, as upper-case UUID text; none for a screen without a model.
    static std::optional<std::string> identifier(const ScreenInfo& screen);

private:
    const ScreenSource& screens_;
};

}  // namespace quorvel

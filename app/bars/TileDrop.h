#pragma once

#include <Qt>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/dock/DockSection.h"
#include "core/dock/PlistValue.h"
#include "core/dock/Uuid.h"

namespace quorvel {

class AppModel;
class BarState;

// What a drop on a row or display bar does: a tile of the same profile dragged onto a tile of
// its own section moves there, onto the bar's end it moves to the end of its section; files from
// outside are inserted before the tile they land on when it is of their own section, else
// appended to their section. A mirroring bar or one without a profile refuses every drop. While
// a tile drag is under way every drag over a bar is judged as that drag, whatever it carries.
//
// Made afresh for each drag event by the target it serves; every change goes through
// AppModel::replaceLayout. Main thread only.
class TileDrop {
public:
    // Where the drop lands.
    struct Target {
        std::optional<std::int64_t> index;   // the tile's index; none for the bar's end
        std::optional<DockSection> section;  // the tile's section; none for the bar's end
        std::optional<Uuid> profileID;       // none on a mirroring bar or a bar without profile
    };
    // What the drag carries, as far as a drop needs to know.
    struct Info {
        std::vector<std::string> files;  // absolute paths of its local file URLs, in order
    };
    // Shows (true) or clears the drop highlight of the view that holds the target.
    using Highlight = std::function<void(bool)>;

    TileDrop(Target target, AppModel& model, BarState& state, Highlight highlight = {});

    bool validateDrop(const Info& info) const;
    // The highlight follows whether the drop would be accepted.
    void dropEntered(const Info& info);
    void dropExited();
    // Copy for files from outside, move during a tile drag.
    Qt::DropAction dropUpdated() const;
    // Returns whether the drop was taken. A tile drag is stored at once; files are added one by
    // one from the event loop, each against the profile as it is then.
    bool performDrop(const Info& info);

    // The tile for a file, folder or app at `path` and the section it joins; an app bundle's
    // identifier comes from its Info.plist, none when that cannot be read.
    static std::pair<PlistValue, DockSection> droppedTile(const std::string& path);

private:
    bool performTileDrag();
    static void add(AppModel& model, const Uuid& profileID, const PlistValue& tile,
                    DockSection section, std::optional<std::int64_t> at);

    Target target_;
    AppModel& model_;
    BarState& state_;
    Highlight highlight_;
};

}  // namespace quorvel

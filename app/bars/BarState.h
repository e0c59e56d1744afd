#pragma once

#include <QObject>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/bars/BarGeometry.h"
#include "core/bars/ConnectedDisplay.h"
#include "core/bars/RunningApp.h"
#include "core/dock/DockLayout.h"
#include "core/dock/DockPosition.h"
#include "core/dock/DockSection.h"
#include "core/dock/DockTile.h"
#include "core/dock/Uuid.h"

namespace quorvel {

// What the rows' and display bars' views observe: the Dock's edge, tile size and room, the
// running apps, the open hover-only rows, the tile drag under way, each display bar's geometry,
// the connected displays and the live Dock's layout for mirroring bars. Every setter compares
// first and signals only a real change. Main thread only.
class BarState : public QObject {
    Q_OBJECT

public:
    // The tile being dragged on a row or bar.
    struct Dragged {
        Uuid rowID;      // the row or display bar the drag started on
        Uuid profileID;  // the profile whose tile is dragged
        DockSection section = DockSection::apps;
        int index = 0;  // in that section
        bool operator==(const Dragged&) const = default;
    };

    using QObject::QObject;

    DockPosition side() const { return geometry_.side; }
    void setSide(DockPosition side);
    double dockTileSize() const { return geometry_.dockTileSize; }
    void setDockTileSize(double size);
    double availableLength() const { return geometry_.availableLength; }
    void setAvailableLength(double length);
    // The three above, as the row views lay out for them.
    const BarGeometry& geometry() const { return geometry_; }

    const std::set<std::string>& running() const { return running_; }
    void setRunning(std::set<std::string> running);
    const std::set<std::string>& runningPaths() const { return runningPaths_; }
    void setRunningPaths(std::set<std::string> paths);
    const std::vector<RunningApp>& runningApps() const { return runningApps_; }
    void setRunningApps(std::vector<RunningApp> apps);

    const std::set<Uuid>& expanded() const { return expanded_; }
    void setExpanded(std::set<Uuid> expanded);
    const std::optional<Dragged>& dragging() const { return dragging_; }
    void setDragging(std::optional<Dragged> dragging);
    // Whether this program's own drag session is running. Its drop arrives through the X server
    // after the button has already come up there, so while the session runs a released button
    // does not yet mean the drag ended without a drop; the session's end says so itself.
    bool dragSessionOpen() const { return dragSessionOpen_; }
    void setDragSessionOpen(bool open) { dragSessionOpen_ = open; }

    const std::map<Uuid, BarGeometry>& displayGeometry() const { return displayGeometry_; }
    void setDisplayGeometry(std::map<Uuid, BarGeometry> geometry);
    const std::vector<ConnectedDisplay>& displays() const { return displays_; }
    void setDisplays(std::vector<ConnectedDisplay> displays);
    bool separateSpaces() const { return separateSpaces_; }
    void setSeparateSpaces(bool separate);
    const std::optional<DockLayout>& dockLayout() const { return dockLayout_; }
    void setDockLayout(std::optional<DockLayout> layout);

    // Whether an app tile shows a running app: by bundle identifier, else by the standardised
    // path of its file URL. Other kinds of tile never run.
    bool isRunning(const DockTile& tile) const;

signals:
    void geometryChanged();  // side, tile size or room
    void runningChanged();   // running, runningPaths or runningApps
    void expandedChanged();
    void draggingChanged();
    void displayGeometryChanged();
    void displaysChanged();
    void separateSpacesChanged();
    void dockLayoutChanged();

private:
    BarGeometry geometry_;
    std::set<std::string> running_;
    std::set<std::string> runningPaths_;
    std::vector<RunningApp> runningApps_;
    std::set<Uuid> expanded_;
    std::optional<Dragged> dragging_;
    bool dragSessionOpen_ = false;
    std::map<Uuid, BarGeometry> displayGeometry_;
    std::vector<ConnectedDisplay> displays_;
    bool separateSpaces_ = true;
    std::optional<DockLayout> dockLayout_;
};

}  // namespace quorvel

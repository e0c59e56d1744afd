#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/dock/DockTile.h"
#include "core/dock/Url.h"
#include "core/dock/Uuid.h"
#include "platform/RunningApplication.h"

class QMenu;

namespace quorvel {

class AppModel;
class WindowScanner;
class Workspace;

// What a click or a menu on a row or a display bar asks for: bring an app forward or start it,
// show a tile's file in the file manager, and the rows' and bars' menus with their settings
// actions. Only a recognised application bundle is ever started, with an argument vector: a tile
// read from an imported profile can name any path. Main thread only.
class BarLauncher {
public:
    struct Services {
        AppModel& model;  // settings, library, locator, clock and window opener
        std::function<Workspace*()> workspace;
        const WindowScanner& windows;
        // Sounds the system's beep; QApplication::beep() when not given.
        std::function<void()> beep;
        // Stores the settings window's tab; the user defaults' "settingsTab" when not given.
        std::function<void(const QString&)> storeTab;
    };

    explicit BarLauncher(Services services);

    // Brings a running app with a window on screen forward (starting it when it has not come
    // forward 0.3 s later); starts an app that does not run or has no window on screen.
    void open(const DockTile& tile);
    // Opens the URL of a tile that is not an app (a folder, file or web link) through the
    // workspace; nothing without a URL.
    void openLink(const DockTile& tile);
    // Shows the tile's file selected in the file manager.
    void reveal(const DockTile& tile);
    // Menus, made fresh for each request; each deletes itself when closed.
    QMenu* rowMenu(const Uuid& rowID);
    QMenu* displayBarMenu(const Uuid& barID);
    // Stores the tab under "settingsTab", then opens the settings window.
    void openSettings(const QString& tab);

    // The running application of a tile: by bundle identifier, else by the bundle's path.
    std::optional<RunningApplication> runningApp(const DockTile& tile) const;
    // Where the tile's app is: the running app's bundle, the tile's own file when it exists,
    // else the installed app with its identifier.
    std::optional<QString> appPath(const DockTile& tile,
                                   const std::optional<RunningApplication>& running) const;
    // Starts the bundle at `path` through the workspace; beeps when there is none.
    void launch(const std::optional<QString>& path, const QString& name);

private:
    Workspace* workspace() const;
    void editRow(const Uuid& id, const std::function<void(struct BarRow&)>& edit);
    void editDisplayBar(const Uuid& id, const std::function<void(struct DisplayBar&)>& edit);

    Services services_;
};

}  // namespace quorvel

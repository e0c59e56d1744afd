#pragma once

namespace quorvel {

class AppCommands;
class AppModel;
class WindowRegistry;

// Plugs the profiles window and the application's menus into the window opener: the "main"
// window gets the profiles window's content, and every window the opener makes gets the menu
// bar of `commands`. Touches no widget: the content is made on the window's first open, over
// `model`; both must outlive the registry's windows.
void installProfilesWindows(WindowRegistry& registry, AppModel& model, AppCommands& commands);

}  // namespace quorvel

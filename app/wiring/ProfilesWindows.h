#pragma once

namespace quorvel {

class AppModel;
class WindowRegistry;

// Plugs the profiles window and the application's menus into the window opener: the "main"
// window gets the profiles window's content, and every window the opener makes gets the menu
// bar of the application's commands. Touches no widget: the content is made on the window's
// first open, over `model`, which must outlive the registry's windows.
void installProfilesWindows(WindowRegistry& registry, AppModel& model);

}  // namespace quorvel

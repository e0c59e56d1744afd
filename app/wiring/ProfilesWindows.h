#pragma once

namespace quorvel {

class WindowRegistry;

// Plugs the profiles window and the application's menus into the window opener: the "main"
// window gets the profiles window's content, and every window the opener makes gets the menu
// bar of the application's commands. Touches neither the model nor any widget, so it may run
// before the application object exists; both are made on the first window's open.
void installProfilesWindows(WindowRegistry& registry);
// The same for the application's registry.
void installProfilesWindows();

}  // namespace quorvel

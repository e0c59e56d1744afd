#pragma once

#include <functional>

#include "app/guide/WindowCommands.h"

namespace quorvel {

class AppModel;
class AppWindows;
class WindowRegistry;
class Workspace;

// The "help" and "welcome" windows as the window opener makes them: title, size and content.
// Registers both in `registry`; their content, made on each window's first open, uses `model`,
// opens and closes windows through `windows` and opens links through `workspace`. All four
// must outlive the windows.
void installGuideWindows(WindowRegistry& registry, AppWindows& windows, AppModel& model,
                         Workspace& workspace);

// The same with the views' window commands given directly.
void installGuideWindows(WindowRegistry& registry, WindowCommands commands, AppModel& model,
                         Workspace& workspace);

// The same with the workspace reached only when a help window is made, as the application
// makes its workspace on first use.
void installGuideWindows(WindowRegistry& registry, AppWindows& windows, AppModel& model,
                         std::function<Workspace&()> workspace);

}  // namespace quorvel

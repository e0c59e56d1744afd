#pragma once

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

// For the program's entry, before the application starts: registers in the shared registry,
// and the content takes the shared model and window opener when it is made. Links open through
// a workspace of the guide's own, made with the first help window.
void installGuideWindows();

}  // namespace quorvel

#pragma once

namespace quorvel {

class AppModel;
class BarLauncher;
class BarState;

// What every view of a row or display bar reads and calls: the application model (settings,
// library, locator), the bars' shared state and the launcher that opens tiles and makes menus.
// All three outlive the views.
struct BarViewServices {
    AppModel& model;
    BarState& state;
    BarLauncher& launcher;
};

}  // namespace quorvel

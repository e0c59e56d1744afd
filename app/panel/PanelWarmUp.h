#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace quorvel {

class AppModel;
class PanelWindow;

// Does the work of the panel's next opening ahead, on idle turns of the event loop after the
// library loads and after each change that the panel shows: the profiles' signatures for
// matching the live Dock, the fonts loaded by a row laid out once, then the panel made, brought
// up to date and drawn once off screen.
// The work goes in slices of a few milliseconds, one step of the panel's per turn, so no turn
// waits long for it, and none while the panel is open; a click on the tray icon then costs
// what a later one does.
class PanelWarmUp : public QObject {
    Q_OBJECT

public:
    // `window` makes the panel's window on first use; `wanted` says whether the panel can be
    // opened at all now (a tray to open it from).
    PanelWarmUp(AppModel& model, std::function<PanelWindow&()> window, std::function<bool()> wanted,
                QObject* parent = nullptr);

    // Starts over once the windows have had time to show the change.
    void request();
    bool pending() const { return stage_ != Stage::done; }

private:
    enum class Stage { signatures, fonts, window, panel, paint, done };
    void step();

    AppModel& model_;
    std::function<PanelWindow&()> window_;
    std::function<bool()> wanted_;
    QTimer turn_;
    Stage stage_ = Stage::done;
    bool fontsReady_ = false;
};

}  // namespace quorvel

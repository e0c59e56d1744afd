#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "core/bars/ConnectedDisplay.h"
#include "core/bars/DisplayBar.h"
#include "core/bars/DockSpot.h"

class QVBoxLayout;

namespace quorvel {

class AppModel;
class BarState;
class SettingsTabStore;
class WindowOpener;

// The Displays tab: one section per connected display (the main one points to the rows; every
// other one chooses its bar), a note while no other display is connected, and the remembered
// bars of displays that are not connected. Writes only on the user's actions, once each; the
// sections are rebuilt on the next turn of the event loop, never under a control's own signal.
class DisplaySettings : public QWidget {
    Q_OBJECT

public:
    struct Services {
        AppModel& model;
        BarState& state;
        SettingsTabStore& tabs;
        WindowOpener& opener;
        // Reads the displays again and rebuilds the bars; when the tab comes into view.
        std::function<void()> refreshDisplays;
    };

    explicit DisplaySettings(Services services, QWidget* parent = nullptr);

    // Rebuilds the sections now (the tests' way to skip the queue).
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    QWidget* mainSection(const ConnectedDisplay& display, bool dockHere);
    QWidget* displaySection(const ConnectedDisplay& display, int index,
                            const std::optional<DockSpot>& spot, bool dockHere);
    QWidget* disconnectedSection(const std::vector<DisplayBar>& bars);
    void editDisplay(const ConnectedDisplay& display, const std::function<void(DisplayBar&)>& edit);

    Services services_;
    QVBoxLayout* sections_;
    bool rebuildQueued_ = false;
};

}  // namespace quorvel

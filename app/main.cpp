// Quorvel: keeps several set-ups of the Dock and switches between them from the tray.
#include "app/bars/BarController.h"
#include "app/guide/GuideWindows.h"
#include "app/model/AppModel.h"
#include "app/scroll/DockScrollController.h"
#include "app/scroll/ScrollToSwitch.h"
#include "app/settings/DisplaySettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsWindow.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/QuorvelApp.h"
#include "app/shell/WindowRegistry.h"
#include "app/windows/ProfilesWindows.h"

namespace {

// Scrolling over the Dock and the settings window, on top of the shell.
void assemble(quorvel::QuorvelApp& app) {
    using namespace quorvel;
    auto* scrolling =
        new ScrollToSwitch(app.model(), ScrollToSwitch::from(app.screens(), app.bars()), &app);
    DockScrollController& controller = scrolling->controller();
    ModelPorts ports;
    ports.restartListener =
        std::shared_ptr<DockRestartListener>(&controller, [](DockRestartListener*) {});
    app.model().setPorts(ports);
    app.delegate().setLaunchSteps([&controller] { controller.launch(); });

    auto* tabStore = new SettingsTabStore(&app);
    installSettingsWindow(WindowRegistry::shared(), [&app, tabStore, &controller] {
        auto displays = [&app, tabStore]() -> QWidget* {
            BarController& bars = app.bars();
            return new DisplaySettings(
                {app.model(), bars.state(), *tabStore, app.windows(), [&bars] {
                     bars.refreshDisplays();
                     bars.sync();
                 }});
        };
        return SettingsView::Tabs{app.model(), *tabStore, app.windows(), &controller, displays};
    });
}

}  // namespace

int main(int argc, char** argv) {
    quorvel::installGuideWindows();
    quorvel::installProfilesWindows();
    return quorvel::QuorvelApp::main(argc, argv, &assemble);
}

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "app/model/ModelPorts.h"

class QSettings;

namespace quorvel {

class AboutPanel;
class ActivationState;
class AppCommands;
class AppDelegate;
class AppModel;
class BarController;
class BarLauncher;
class DockRestartForwarder;
class HttpClient;
class ScrollToSwitch;
class SettingsTabStore;
class PointerState;
class ScreenSource;
class WindowScanner;
class X11DockPlace;
class AppWindows;
class MenuBarExtra;
class MoreAppsView;
class SingleInstance;
class WindowFocus;
class TrayBadge;
class UpdateBanner;
class UpdateBannerController;
class Updater;
class WindowRegistry;
class Workspace;
class X11DefaultColormap;
class LibraryConflictAlert;

// The composition root: the one place that builds the application. It makes the model's
// services once (SystemServices: one locator for the model and the switcher) and every one of
// its ports before it (the clock, alerts, file dialogs, the file manager, the window opener, the
// file worker, the restart forwarder), then the model, the windows the opener makes,
// the tray icon with its panel, the update layer and the delegate, and hands each its
// dependencies. The shared instances (`AppModel::shared()`, `BarController::shared()`,
// `DockScrollController::shared()`, `Updater::shared()`, `UpdateBanner::shared()`) are accessors
// to objects it owns; everything
// else it makes (the activation state, the window registry and opener, the menus' commands, the
// About panel, the More Mac Apps window) reaches its users only through their constructors.
// Made once the application object exists; main() is the whole program.
//
// A new subsystem plugs in here: its objects become members, made in the constructor's section
// for it (or on first use, as the workspace and the updater are) and started in launch().
class QuorvelApp : public QObject {
    Q_OBJECT

public:
    explicit QuorvelApp(QObject* parent = nullptr);
    ~QuorvelApp() override;

    // Registers the windows the opener makes: the profiles window with the application's menus,
    // the welcome and help windows. Once per process: the program does it, tests that need those
    // windows do.
    void installWindows();
    // Shows the tray icon and runs the start-up sequence; without a tray, opens the profiles
    // window so the user has a way in.
    void launch();
    // Answers the later launches that `instance` hears of.
    void listen(SingleInstance& instance);

    AppModel& model() const { return model_; }
    AppDelegate& delegate() const { return *delegate_; }
    LibraryConflictAlert& conflictAlert() const { return *conflictAlert_; }
    MenuBarExtra& menuBarExtra() const { return *extra_; }
    AppWindows& windows() const { return *windows_; }
    ActivationState& activation() const { return *activation_; }
    AppCommands& commands() const { return *commands_; }
    MoreAppsView& moreApps() const { return *moreApps_; }
    // Made on first use: it is a window.
    AboutPanel& aboutPanel();
    BarController& bars() const { return *bars_; }
    BarLauncher& barLauncher() const { return *launcher_; }
    ScreenSource& screens() const { return *screens_; }
    UpdateBanner& updateBanner() const { return *banner_; }
    // Made at launch: starts the update layer and its daily checks.
    Updater& updater();

    // Ends the application and starts `executable` once this instance has let go of its
    // single-instance lock, so the new one starts normally.
    static void relaunchAfterQuit(const QString& executable);
    // Made on first use: looking at the running processes takes a while.
    Workspace& workspace();

    // SIGTERM, SIGINT and SIGHUP end the application through its normal quit. Once.
    static void endOnSignals();

    // The program: one instance per user, signals ending it through the normal quit, the tray
    // icon and the start-up sequence. Returns the exit status.
    static int main(int argc, char** argv);

private:
    // The model's ports, every one made before it: the system clock, the dialogs, the workspace,
    // the window opener, the file worker and the restart forwarder.
    ModelPorts modelPorts();
    void makeBars();
    // Scrolling over the Dock (its launch step runs with the delegate's) and the settings window.
    void makeScrollingAndSettings();
    // The menus' commands over the windows, the updater, the About panel and More Mac Apps.
    void makeCommands();

    // Before any window is made: the windows drawn in the screen's own visual take its default
    // colormap, so that pictures of the screen read them as it shows them.
    std::unique_ptr<X11DefaultColormap> colormap_;
    // The activation state, the window registry and the opener over them. Made before the model,
    // which opens windows through the opener; the windows go first at the end, as their content
    // uses everything else.
    std::unique_ptr<ActivationState> activation_;
    std::unique_ptr<WindowRegistry> registry_;
    std::unique_ptr<AppWindows> windows_;
    // The model's restart listener, pointed at scrolling over the Dock once that is made.
    std::shared_ptr<DockRestartForwarder> restarts_;
    std::unique_ptr<AppModel> ownedModel_;
    AppModel& model_;
    std::unique_ptr<AppCommands> commands_;
    std::unique_ptr<AboutPanel> about_;  // made on first use
    // The one network client, for the updater and the More Mac Apps list; its engine is made at
    // the first request, not before.
    std::unique_ptr<HttpClient> network_;
    std::unique_ptr<MoreAppsView> moreApps_;
    std::unique_ptr<WindowFocus> focus_;
    std::unique_ptr<Workspace> workspace_;  // made on first use
    // The rows above the Dock and the display bars, with the screens, the Dock's place, the
    // window list and the pointer they read.
    std::unique_ptr<X11DockPlace> dockPlace_;
    std::unique_ptr<ScreenSource> screens_;
    std::unique_ptr<WindowScanner> windowScanner_;
    std::unique_ptr<PointerState> pointer_;
    std::unique_ptr<BarController> bars_;
    std::unique_ptr<BarLauncher> launcher_;
    std::unique_ptr<AppDelegate> delegate_;
    // Asks which version of the library stays when another program's changes met unsaved ones.
    std::unique_ptr<LibraryConflictAlert> conflictAlert_;
    std::unique_ptr<MenuBarExtra> extra_;
    std::unique_ptr<ScrollToSwitch> scrolling_;
    std::unique_ptr<SettingsTabStore> tabStore_;
    std::unique_ptr<TrayBadge> badge_;
    std::unique_ptr<UpdateBanner> banner_;
    std::unique_ptr<QSettings> updateSettings_;
    std::unique_ptr<UpdateBannerController> updateController_;
    std::unique_ptr<Updater> updater_;
};

}  // namespace quorvel

#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/RunningApplication.h"

class QWidget;

namespace quorvel {

class ActivationState;
class AppModel;
class AppWindows;
class Clock;
class Workspace;

// What the application does when launching finishes, when it is opened again while it runs,
// when its last window closes and when it quits. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Gives the workspace, which tells the front-most other application and activates it; none
    // means there is nobody to hand the activation to. Asked only when the activation is
    // handed over.
    using WorkspaceSource = std::function<Workspace*()>;

    AppDelegate(AppModel& model, AppWindows& windows, ActivationState& activation,
                std::shared_ptr<Clock> clock, WorkspaceSource workspace, QObject* parent = nullptr);
    AppDelegate(AppModel& model, AppWindows& windows, ActivationState& activation,
                std::shared_ptr<Clock> clock, Workspace* workspace, QObject* parent = nullptr);

    // The start-up sequence (the updater is started by the application just before): watch
    // windows closing, load the model (the library by the model's file worker), open the welcome
    // window while onboarding is not done and, once the library is there, start the rows and bars
    // and scrolling over the Dock.
    void applicationDidFinishLaunching();
    // A later launch: the profiles window when no window is visible. Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Closing the last window never quits.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // Has the views hand in their pending edits, then writes the library once more.
    void applicationWillTerminate();

    // 0.15 s after a window closes: back to tray-only mode when no ordinary window is left
    // (panels, popups and frameless windows never count), handing the activation to the
    // front-most other application.
    void returnToMenuBarIfNoWindows(QWidget* closing);
    std::optional<RunningApplication> frontmostOtherApp() const;

    // Whether `window` keeps the application out of tray-only mode: visible, able to be a main
    // window, and not a panel.
    static bool countsAsWindow(const QWidget* window);
    static bool hasVisibleWindows();

    // What launching starts once the library has loaded: the controllers that follow the
    // settings (the rows and bars, scrolling over the Dock).
    void setLaunchSteps(std::function<void()> steps) { launchSteps_ = std::move(steps); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps that need the library (the rows and bars, the launch steps), run once it loaded.
    void startAfterLoad();

    AppModel& model_;
    AppWindows& windows_;
    ActivationState& activation_;
    std::shared_ptr<Clock> clock_;
    WorkspaceSource workspace_;
    bool watching_ = false;
    std::function<void()> launchSteps_;
};

}  // namespace quorvel

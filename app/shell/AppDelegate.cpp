#include "app/shell/AppDelegate.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppWindows.h"
#include "menus/WindowRoles.h"
#include "platform/Workspace.h"

namespace quorvel {

namespace {

constexpr std::chrono::milliseconds returnDelay{150};

bool isPanel(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen || type == Qt::Drawer || type == Qt::Sheet;
}

}  // namespace

AppDelegate::AppDelegate(AppModel& model, AppWindows& windows, ActivationState& activation,
                         std::shared_ptr<Clock> clock, WorkspaceSource workspace, QObject* parent)
    : QObject(parent),
      model_(model),
      windows_(windows),
      activation_(activation),
      clock_(std::move(clock)),
      workspace_(std::move(workspace)) {
    if (!workspace_) workspace_ = [] { return static_cast<Workspace*>(nullptr); };
}

AppDelegate::AppDelegate(AppModel& model, AppWindows& windows, ActivationState& activation,
                         std::shared_ptr<Clock> clock, Workspace* workspace, QObject* parent)
    : AppDelegate(model, windows, activation, std::move(clock),
                  WorkspaceSource([workspace] { return workspace; }), parent) {}

void AppDelegate::applicationDidFinishLaunching() {
    AppModel& model = model_;
    if (!watching_ && qApp) {
        qApp->installEventFilter(this);
        watching_ = true;
    }
    // The launch steps start one turn of the event loop after the library is there, so
    // that what waits by then (a click on the tray icon) is served first.
    model.loadInBackground([self = QPointer<AppDelegate>(this)] {
        if (self) {
            QMetaObject::invokeMethod(self.data(), &AppDelegate::startAfterLoad,
                                      Qt::QueuedConnection);
        }
    });
    if (!model.settings().onboardingDone) windows_.openAppWindow(QStringLiteral("welcome"));
}

void AppDelegate::startAfterLoad() {
    if (launchSteps_) launchSteps_();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows) windows_.openAppWindow(QStringLiteral("main"));
    return true;
}

void AppDelegate::applicationWillTerminate() {
    // Not every quit closes the windows first (a signal ends the run at once), so a name still
    // being typed is handed in here, whichever way the run ends.
    model_.commitPendingEdits();
    model_.saveNow();
}

bool AppDelegate::countsAsWindow(const QWidget* window) {
    return window && window->isVisible() && WindowRoles::canBecomeMain(window) && !isPanel(window);
}

bool AppDelegate::hasVisibleWindows() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), &AppDelegate::countsAsWindow);
}

void AppDelegate::returnToMenuBarIfNoWindows(QWidget* closing) {
    // The closing window is left out even when it shows again meanwhile; one that is gone by
    // then is not in the list anyway.
    clock_->schedule(returnDelay, [this, self = QPointer<AppDelegate>(this),
                                   closingWindow = QPointer<QWidget>(closing)] {
        if (!self) return;
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window == closingWindow.data()) continue;
            if (countsAsWindow(window)) return;
        }
        activation_.setPolicy(ActivationPolicy::accessory);
        if (std::optional<RunningApplication> other = frontmostOtherApp()) {
            activation_.yieldActivation(*other);
            Workspace* workspace = workspace_();
            if (workspace && workspace->canActivate()) workspace->activate(*other);
        }
    });
}

std::optional<RunningApplication> AppDelegate::frontmostOtherApp() const {
    Workspace* workspace = workspace_();
    if (!workspace || !workspace->canTellFrontmost()) return std::nullopt;
    std::optional<RunningApplication> front = workspace->frontmostApplication();
    if (!front || front->pid == QCoreApplication::applicationPid()) return std::nullopt;
    return front;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // A window that closes is hidden; one that is minimised is not.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && !isPanel(widget)) returnToMenuBarIfNoWindows(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel

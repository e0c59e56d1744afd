/*
 * Routes an open request to the window already made for the identifier or to a newly built one,
 * and both ways end in bringForward. The activation policy is set before a window is shown.
 */
#include "app/shell/AppWindows.h"

#include "app/shell/ActivationState.h"
#include "app/shell/WindowRegistry.h"

namespace quorvel {

namespace {

void bringForward(AppWindow* window) {
    // Clears just the minimized bit, so a maximized window comes back maximized.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

AppWindows::AppWindows(ActivationState& activation, const WindowRegistry& registry, QObject* parent)
    : QObject(parent), activation_(activation), registry_(registry) {}

AppWindows::~AppWindows() {
    // The windows have no parent to delete them; a pointer already null is harmless here.
    for (const QPointer<AppWindow>& window : std::as_const(windows_)) delete window.data();
}

void AppWindows::openAppWindow(const QString& id) {
    activation_.setPolicy(ActivationPolicy::regular);
    activation_.activate();
    if (AppWindow* existing = window(id)) {
        bringForward(existing);
        return;
    }
    auto* made = new AppWindow(id, registry_.spec(id), registry_.hooks());
    windows_.insert(id, made);
    // Sent after the insertion, so a slot can already find the window by its identifier.
    emit windowCreated(made);
    bringForward(made);
}

void AppWindows::closeAppWindow(const QString& id) {
    if (AppWindow* existing = window(id)) existing->close();
}

AppWindow* AppWindows::window(const QString& id) const {
    return windows_.value(id).data();
}

}  // namespace quorvel

/*
 * Answers which window is key and which is main, and closes windows on their behalf. A single
 * tracker, owned by the application, follows focus changes and lists windows that can be main,
 * most recent first. The main window is the active one if it qualifies, otherwise the newest
 * listed one on screen. That fallback needs tracking to have been started beforehand.
 */
#include "menus/WindowRoles.h"

#include <QApplication>
#include <QWindow>

namespace quorvel {

namespace {

// The weak pointer clears itself when the application deletes the tracker.
QPointer<WindowRoles>& tracker() {
    static QPointer<WindowRoles> instance;
    return instance;
}

bool isOnScreen(const QWidget* window) {
    return window->isVisible() && !window->isMinimized();
}

}  // namespace

WindowRoles::WindowRoles(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowRoles::activated);
}

void WindowRoles::track() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || tracker()) return;
    tracker() = new WindowRoles(qApp);
    // A window focused before the connection was made sends no signal, so it is recorded by hand.
    if (QWindow* focus = QGuiApplication::focusWindow()) tracker()->activated(focus);
}

void WindowRoles::activated(QWindow* window) {
    if (!window) return;
    // Focus is reported as a QWindow, so the widget is found by its handle; windows that belong to
    // no top-level widget are ignored.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [window](QWidget* widget) {
        return widget->windowHandle() == window;
    });
    if (found == windows.end() || !canBecomeMain(*found)) return;
    // Removing before prepending keeps one entry per window: with B, A listed, activating A gives
    // A, B.
    recent_.removeIf([found](const QPointer<QWidget>& entry) { return !entry || entry == *found; });
    recent_.prepend(*found);
}

QWidget* WindowRoles::lastMain() const {
    for (const QPointer<QWidget>& window : recent_) {
        // Hidden and minimised windows are passed over but stay listed, so they count again once
        // shown.
        if (window && isOnScreen(window)) return window;
    }
    return nullptr;
}

QWidget* WindowRoles::keyWindow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    return QApplication::activeWindow();
}

QWidget* WindowRoles::mainWindow() {
    QWidget* key = keyWindow();
    // An active tool window or popup does not qualify, so the window used before it remains main.
    if (key && canBecomeMain(key)) return key;
    return tracker() ? tracker()->lastMain() : nullptr;
}

bool WindowRoles::canBecomeMain(const QWidget* window) {
    if (!window || !window->isWindow()) return false;
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(flags & Qt::FramelessWindowHint);
}

bool WindowRoles::hasCloseButton(const QWidget* window) {
    if (!window || !window->isWindow()) return false;
    const Qt::WindowFlags flags = window->windowFlags();
    switch (window->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
        case Qt::ForeignWindow:
            return false;
        default:
            break;
    }
    if (flags & Qt::FramelessWindowHint) return false;
    // Customised flags replace the default title bar buttons, so the close button must then be
    // requested explicitly.
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowCloseButtonHint)) return false;
    return true;
}

void WindowRoles::performClose(QWidget* window) {
    if (!window) return;
    // A window that cannot be closed, or refuses, stays open with the usual alert sound.
    if (!hasCloseButton(window) || !window->close()) QApplication::beep();
}

}  // namespace quorvel

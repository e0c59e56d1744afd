#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace quorvel {

// The roles windows play for the close commands: the key window takes the keyboard; the main
// window is the front document window, which stays main while a panel is key or while no
// window of the application is active.
class WindowRoles : public QObject {
    Q_OBJECT

public:
    // Starts following window activations (once per application object), so that the main
    // window is known when no window is key. Does nothing without an application object.
    static void track();

    // The active window, or none.
    static QWidget* keyWindow();

    // The key window when it can be main, else the most recently activated window that can be
    // main and is still on screen, or none.
    static QWidget* mainWindow();

    // Ordinary titled windows and dialogs can be main; panels, popups and frameless windows
    // cannot.
    static bool canBecomeMain(const QWidget* window);

    // Whether the window manager gives the window a close button.
    static bool hasCloseButton(const QWidget* window);

    // Closes a window as a click on its close button would: the window may refuse in its close
    // handler, and a window without a close button stays open (with a beep).
    static void performClose(QWidget* window);

private:
    explicit WindowRoles(QObject* parent);
    void activated(QWindow* window);
    QWidget* lastMain() const;

    QList<QPointer<QWidget>> recent_;
};

}  // namespace quorvel

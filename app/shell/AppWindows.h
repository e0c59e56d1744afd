#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "app/model/WindowOpener.h"
#include "app/shell/AppWindow.h"

namespace quorvel {

class ActivationState;
class WindowRegistry;

// The window opener: one window per identifier, made on its first request from the registry
// and kept for the rest of the run, brought forward again on later requests. Opening a window
// makes the application an ordinary one (its activation policy regular). Main thread only.
class AppWindows : public QObject, public WindowOpener {
    Q_OBJECT

public:
    AppWindows(ActivationState& activation, const WindowRegistry& registry,
               QObject* parent = nullptr);
    ~AppWindows() override;

    // Shows the identifier's window, making it first when there is none yet; a window that
    // exists keeps its size, place, content and title.
    void openAppWindow(const QString& id);
    // Closes the identifier's window (it stays for reuse); nothing when it was never opened.
    void closeAppWindow(const QString& id);

    // The identifier's window; none before its first open.
    AppWindow* window(const QString& id) const;
    QStringList identifiers() const { return windows_.keys(); }

    void openWindow(const QString& id) override { openAppWindow(id); }

signals:
    // A window was made (before it is first shown).
    void windowCreated(quorvel::AppWindow* window);

private:
    ActivationState& activation_;
    const WindowRegistry& registry_;
    QHash<QString, QPointer<AppWindow>> windows_;
};

}  // namespace quorvel

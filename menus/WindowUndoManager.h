#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// The undo manager a window offers to the widgets inside it (the one Edit › Undo acts on while
// the window is active). Any QObject can serve, so the application plugs in its own type. The
// window does not own it; a manager that is destroyed leaves the window without one.
class WindowUndoManager : public QObject {
    Q_OBJECT

public:
    // Gives the widget's window this manager (none with nullptr).
    static void set(QWidget* widget, QObject* manager);

    // The manager of the widget's window, or none.
    static QObject* of(const QWidget* widget);

    // The window's record of its manager, made on first use; a child of the window.
    static WindowUndoManager* forWindow(QWidget* widget);

    QObject* manager() const { return manager_; }

signals:
    // The window's manager is now another object, or none.
    void changed();

private:
    explicit WindowUndoManager(QWidget* window);
    static WindowUndoManager* find(const QWidget* window);
    void replace(QObject* manager);

    QPointer<QObject> manager_;
    QMetaObject::Connection destroyed_;
};

}  // namespace quorvel

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace quorvel {

class WindowReader;

// Puts one question in front of every way of closing a window: its close button (and any other
// close that does not come through the guard), the "Close Window" command with the guarded
// preset, and a request from code. Main thread only.
class CloseGuard : public QObject {
    Q_OBJECT

public:
    CloseGuard();

    // The one guard the guarded close preset and guardsWindowClose use; made on first use and
    // kept for the process.
    static CloseGuard& shared();

    // Asked before a guarded close; answers at once. Starts out answering yes, and an empty
    // function also means yes.
    std::function<bool()> shouldClose = [] { return true; };

    // The window installed last, or none once it has been destroyed.
    QWidget* main() const { return main_; }

    // Makes the window the guarded one and puts the guard in front of its closing. A window
    // without a close button becomes the guarded one but gets no such hook. Windows installed
    // earlier stay guarded.
    void install(QWidget* window);

    // Whether the guard sits in front of the window's closing.
    bool guards(const QWidget* window) const;

    // A close asked for by a control: the control's window, or the guarded window when the
    // sender is none; closed only when the guard agrees.
    void closeClicked(QObject* sender = nullptr);

    // Asks the guard and closes the window when it agrees; returns the answer.
    bool request(QWidget* window);

    // The "Close Window" command: the guarded window, when it is the candidate (the key window,
    // else the main window), closes only when the guard agrees; any other window closes as if
    // its close button were clicked.
    void closeKeyWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ask() const;
    void closeAgreed(QWidget* window);

    QPointer<QWidget> main_;
    QList<QPointer<QWidget>> guarded_;
    QPointer<QWidget> closing_;
};

// Guards the window the view is in with the shared guard, as soon as the view is on screen and
// again on every update of the returned reader.
WindowReader* guardsWindowClose(QWidget* view);

}  // namespace quorvel

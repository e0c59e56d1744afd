#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>

namespace quorvel {

class WindowUndoManager;

// Hands the undo manager of a widget's window to code outside the widgets (an application model
// that registers its undo actions there): once each time the widget comes on screen, and again
// whenever the window's manager changes while the widget is on screen. Going off screen reports
// nothing. The callback gets a pointer it does not own; to keep it, keep a QPointer. The reader
// is a child of the widget and holds nothing of the manager.
class WindowUndoManagerReader : public QObject {
    Q_OBJECT

public:
    using Found = std::function<void(QObject* undoManager)>;

    // Reports at once when the widget is already on screen.
    WindowUndoManagerReader(QWidget* view, Found found);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appeared();
    void managerChanged();
    void follow();

    QWidget* view_;
    Found found_;
    QPointer<WindowUndoManager> record_;
    QMetaObject::Connection changed_;
    // Only to tell a change from the same manager again; weak, so it never keeps one alive.
    QPointer<QObject> last_;
    bool hadManager_ = false;
};

// The same for an undo manager of a given type: a manager of another type is reported as none.
template <typename UndoManager>
WindowUndoManagerReader* windowUndoManager(QWidget* view, std::function<void(UndoManager*)> found) {
    static_assert(std::is_base_of_v<QObject, UndoManager>, "an undo manager is a QObject");
    return new WindowUndoManagerReader(view, [found = std::move(found)](QObject* manager) {
        if (found) found(dynamic_cast<UndoManager*>(manager));
    });
}

}  // namespace quorvel

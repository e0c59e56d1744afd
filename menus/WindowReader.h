#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace quorvel {

// Tells which window a widget ends up in: it reports the widget's top-level window each time
// the widget comes on screen, and again on every update. Leaving a window reports nothing.
// The reader is a child of the widget and goes away with it.
class WindowReader : public QObject {
    Q_OBJECT

public:
    using Found = std::function<void(QWidget* window)>;

    // Reports at once when the widget is already on screen.
    WindowReader(QWidget* view, Found found);

    // Replaces the callback and, when the widget is on screen, reports its window again.
    void update(Found found);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    QWidget* view_;
    Found found_;
};

}  // namespace quorvel

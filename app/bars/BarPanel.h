#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

#include "core/dock/Uuid.h"

class QWheelEvent;

namespace quorvel {

// The floating window that holds one row or display bar: a frameless top-level tool window
// that never takes the focus, shows without activating the application, floats above the Dock
// and stays on every desktop, and shows tooltips although it is never active. It catches the
// pointer entering and leaving the window (not its children) and every wheel event over it,
// which go no further. Its size is set from outside, from `contentSize()`.
class BarPanel : public QWidget {
    Q_OBJECT

public:
    explicit BarPanel(const Uuid& id);

    const Uuid& id() const { return id_; }
    // Takes `content` as the panel's one child, filling it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // The content's natural size, kept within 1 and 16384 points each way.
    QSize contentSize() const;

    std::function<void(QWheelEvent*)> onScroll;
    std::function<void(bool)> onHover;  // true: the pointer entered; false: it left
    std::function<void()> onResize;     // the content's natural size may have changed

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void putOnEveryDesktop();

    Uuid id_;
    QPointer<QWidget> content_;
};

}  // namespace quorvel

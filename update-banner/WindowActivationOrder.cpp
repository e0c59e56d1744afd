/*
 * Records window activations as the focus moves and merges that record with Qt's list of top-level
 * windows when asked. The record holds guarded pointers, so a destroyed window drops out by
 * itself.
 */
#include "update-banner/WindowActivationOrder.h"

#include <QApplication>
#include <QWindow>

namespace quorvel {

WindowActivationOrder::WindowActivationOrder(QObject* parent) : QObject(parent) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                &WindowActivationOrder::focusChanged);
        // This window got the focus before the connection existed, so no signal will report it.
        if (QWidget* active = QApplication::activeWindow()) activated(active);
    }
}

void WindowActivationOrder::focusChanged(QWindow* window) {
    // Null means that no window of the application has the focus; the last order then stays valid.
    if (!window) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            activated(widget);
            return;
        }
    }
}

void WindowActivationOrder::activated(QWidget* window) {
    if (!window) return;
    // Removing the old entry keeps each window listed once: activating C in A, B, C gives C, A, B.
    recent_.removeIf(
        [window](const QPointer<QWidget>& entry) { return !entry || entry == window; });
    recent_.prepend(window);
}

QList<QWidget*> WindowActivationOrder::frontToBack() const {
    QList<QWidget*> order;
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    // A recorded widget may since have been placed inside another window, so it is checked again.
    for (const QPointer<QWidget>& window : recent_)
        if (window && window->isWindow() && all.contains(window.data())) order << window.data();
    for (QWidget* window : all)
        if (!order.contains(window)) order << window;
    return order;
}

QWidget* WindowActivationOrder::frontMost(const std::function<bool(const QWidget*)>& test) const {
    for (QWidget* window : frontToBack())
        if (test(window)) return window;
    return nullptr;
}

}  // namespace quorvel

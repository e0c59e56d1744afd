#include "menus/CloseGuard.h"

#include <QCloseEvent>

#include "menus/WindowReader.h"
#include "menus/WindowRoles.h"

namespace quorvel {

CloseGuard::CloseGuard() {
    WindowRoles::track();
}

CloseGuard& CloseGuard::shared() {
    // Never destroyed: the guard outlives every window it watches.
    static CloseGuard* guard = new CloseGuard;
    return *guard;
}

void CloseGuard::install(QWidget* window) {
    if (!window) return;
    window = window->window();
    main_ = window;
    if (!WindowRoles::hasCloseButton(window) || guards(window)) return;
    guarded_.removeIf([](const QPointer<QWidget>& entry) { return !entry; });
    guarded_.append(window);
    window->installEventFilter(this);
}

bool CloseGuard::guards(const QWidget* window) const {
    return window &&
           std::any_of(guarded_.begin(), guarded_.end(),
                       [window](const QPointer<QWidget>& entry) { return entry == window; });
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || watched == closing_) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !guards(window)) return false;
    // The close the window was about to do goes ahead only when the guard agrees.
    if (ask()) return false;
    event->ignore();
    return true;
}

void CloseGuard::closeClicked(QObject* sender) {
    QWidget* target = nullptr;
    if (auto* control = qobject_cast<QWidget*>(sender)) {
        target = control->window();
    } else if (main_ && main_->isVisible()) {
        // A guarded window that is already closed has nothing left to close.
        target = main_;
    }
    if (target && ask()) closeAgreed(target);
}

bool CloseGuard::request(QWidget* window) {
    if (!window) return false;
    const bool agreed = ask();
    if (agreed) closeAgreed(window);
    return agreed;
}

void CloseGuard::closeKeyWindow() {
    QWidget* candidate = WindowRoles::keyWindow();
    if (!candidate) candidate = WindowRoles::mainWindow();
    if (!candidate) return;
    if (main_ && candidate == main_) {
        if (ask()) closeAgreed(candidate);
        return;
    }
    WindowRoles::performClose(candidate);
}

bool CloseGuard::ask() const {
    return !shouldClose || shouldClose();
}

void CloseGuard::closeAgreed(QWidget* window) {
    // Already agreed: the window's close must not ask a second time.
    const QPointer<QWidget> previous = closing_;
    closing_ = window;
    window->close();
    closing_ = previous;
}

WindowReader* guardsWindowClose(QWidget* view) {
    return new WindowReader(view, [](QWidget* window) { CloseGuard::shared().install(window); });
}

}  // namespace quorvel

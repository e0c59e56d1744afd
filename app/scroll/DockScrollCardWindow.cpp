/*
 * Keeps one panel with the card in it and shows, places and hides it on demand. prepare() makes
 * both once and show() begins with it, so a show works with or without an earlier prepare(). Esc
 * arrives by two ways, the grab and the panel's own key event, and both end in cancel(), which
 * runs the callback given to setOnCancel().
 */
#include "app/scroll/DockScrollCardWindow.h"

#include <QLayout>
#include <QTimer>

#include "app/scroll/DockScrollCard.h"
#include "app/scroll/DockScrollPanel.h"
#include "platform/scroll/EscapeKeyGrab.h"

namespace quorvel {

DockScrollCardWindow::DockScrollCardWindow(DockScrollState& state, AppModel& model,
                                           FrameFor frameFor)
    : state_(state),
      model_(model),
      frameFor_(std::move(frameFor)),
      escape_(std::make_unique<EscapeKeyGrab>()) {
    QObject::connect(escape_.get(), &EscapeKeyGrab::pressed, [this] { cancel(); });
}

DockScrollCardWindow::~DockScrollCardWindow() {
    // The panel has no parent, so it is deleted here and takes the card, its child, along. Before
    // the first prepare() the pointer is null and nothing happens.
    delete panel_.data();
}

void DockScrollCardWindow::prepare() {
    if (panel_) return;
    panel_ = new DockScrollPanel;
    card_ = new DockScrollCard(state_, model_, panel_);
    panel_->layout()->addWidget(card_);
    panel_->onCancel = [this] { cancel(); };
    panel_->ensurePolished();
    panel_->winId();  // the native window, hidden
    // On the first idle turn rather than here, so that turning the setting on (or launching
    // with it on) does not wait for it.
    QTimer::singleShot(0, panel_,
                       [this] { DockScrollCard::paintAhead(model_, panel_->devicePixelRatioF()); });
}

void DockScrollCardWindow::show() {
    prepare();
    // Placed before it becomes visible, so that it does not appear at its old frame and then jump.
    place();
    if (!panel_->isVisible()) {
        panel_->show();
        panel_->raise();
    }
    escape_->grab();
}

void DockScrollCardWindow::place() {
    if (!panel_ || !card_) return;
    const QSize size = card_->sizeHint();
    const std::optional<QRect> frame = frameFor_ ? frameFor_(size) : std::nullopt;
    if (frame) panel_->setFrame(*frame);
}

void DockScrollCardWindow::hide() {
    // Released before the panel is looked at, so Esc is given back whether or not a panel exists.
    escape_->release();
    if (panel_) panel_->hide();
}

bool DockScrollCardWindow::isShowing() const {
    return panel_ && panel_->isVisible();
}

void DockScrollCardWindow::setOnCancel(std::function<void()> onCancel) {
    onCancel_ = std::move(onCancel);
}

void DockScrollCardWindow::cancel() {
    if (onCancel_) onCancel_();
}

}  // namespace quorvel

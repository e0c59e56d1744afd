/*
 * A frameless tool window that stays on top, takes no focus and reports hover, wheel and layout
 * events through callbacks. Its own events arrive in event(); wheel events over the content are
 * caught by an event filter, which watch() puts on the content's widget tree and extends as
 * children are added. A missing callback is skipped, but the wheel event is swallowed all the
 * same.
 */
#include "app/bars/BarPanel.h"

#include <QChildEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "platform/WindowDesktops.h"

namespace quorvel {

namespace {

constexpr int largest = 16384;

}  // namespace

BarPanel::BarPanel(const Uuid& id)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      id_(id) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("BarPanel"));
    setWindowTitle(QStringLiteral("Quorvel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Keeps the layout from imposing its own minimum or fixed size on the panel, whose frame is
    // set from outside.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    putOnEveryDesktop();
}

void BarPanel::setContent(QWidget* content) {
    // Deleted later, not at once, because the old content may be handling the event that led here.
    if (content_) content_->deleteLater();
    content_ = content;
    if (!content) return;
    // Makes the panel the content's parent and so its owner.
    layout()->addWidget(content);
    watch(content);
}

// Without content the hint is -1 × -1, which the clamp turns into 1 × 1.
QSize BarPanel::contentSize() const {
    const QSize hint = content_ ? content_->sizeHint() : QSize();
    return QSize(std::clamp(hint.width(), 1, largest), std::clamp(hint.height(), 1, largest));
}

void BarPanel::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        // Installing the same filter again does not double it, so a child met twice still reports
        // each event once.
        if (child->isWidgetType()) watch(child);
    }
}

bool BarPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel:
            if (onScroll) onScroll(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;  // never passed on, to a child or a window below
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) watch(child);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool BarPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            if (onHover) onHover(true);
            break;
        case QEvent::Leave:
            if (onHover) onHover(false);
            break;
        case QEvent::Wheel:
            if (onScroll) onScroll(static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        case QEvent::LayoutRequest:
            if (onResize) onResize();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

// winId() creates the native window if there is none yet.
void BarPanel::putOnEveryDesktop() {
    // All desktops, set before the window is first mapped so the window manager takes it.
    if (WindowDesktops::canPlace()) WindowDesktops::putOnEveryDesktop(winId());
}

}  // namespace quorvel

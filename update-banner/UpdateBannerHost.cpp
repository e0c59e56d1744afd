/*
 * Carries the update bar from window to window as they come and go. Attaching chooses the
 * placement, makes room under a title bar and filters that window's events; detaching undoes this
 * from the saved margins and placement. An event that takes the window away leads to a detach and,
 * one event-loop turn later, a reattach, which describes the windows, lets the logic pick one and
 * attaches to it. While no window carries the bar, the application-wide filter set up by observing
 * waits for one to be shown or activated.
 */
#include "update-banner/UpdateBannerHost.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cmath>

#include "update-banner/UpdateBanner.h"
#include "update-banner/UpdateBannerLogic.h"
#include "update-banner/UpdateBannerView.h"

namespace quorvel {

namespace {

constexpr int minimumBarHeight = 30;

bool canBecomeMain(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool isPanel(const QWidget* window) {
    switch (window->windowType()) {
        case Qt::Tool:
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Drawer:
            return true;
        default:
            return false;
    }
}

bool isOnScreen(const QWidget* window) {
    return window->isVisible() && !window->isMinimized();
}

qintptr idOf(const QWidget* window) {
    return reinterpret_cast<qintptr>(window);
}

}  // namespace

UpdateBannerHost::UpdateBannerHost(UpdateBanner& banner, QObject* parent)
    : QObject(parent), banner_(banner) {}

UpdateBannerHost::~UpdateBannerHost() {
    stop();
}

UpdateBannerView* UpdateBannerHost::bar() const {
    return bar_;
}

void UpdateBannerHost::attach(QWidget* window) {
    if (!window) return;
    // The old window must get its margins back before the saved values are overwritten.
    if (window_ || bar_) detach();
    auto* view = new UpdateBannerView(banner_, window);
    // Polished first so that the style's font counts in the hint; a hint of 24 gives a height of
    // 30, one of 41 stays 41.
    view->ensurePolished();
    barHeight_ = std::max(minimumBarHeight, view->sizeHint().height());
    placement_ = UpdateBannerLogic::placement(candidate(window).hasTitleBar);
    if (placement_ == UpdateBannerPlacement::titlebarAccessory) {
        savedMargins_ = window->contentsMargins();
        QMargins pushed = savedMargins_;
        // With a top margin of 8 and a bar 30 high the content starts at 38; detaching puts the 8
        // back.
        pushed.setTop(pushed.top() + barHeight_);
        window->setContentsMargins(pushed);
    }
    window_ = window;
    bar_ = view;
    fitBar();
    view->show();
    view->raise();
    window->installEventFilter(this);
}

void UpdateBannerHost::fitBar() {
    if (!window_ || !bar_) return;
    // Child geometry ignores contents margins, so a bar at y 0 fills the strip that the enlarged
    // top margin keeps free.
    bar_->setGeometry(0, 0, window_->width(), barHeight_);
    bar_->raise();
}

void UpdateBannerHost::detach() {
    if (window_) {
        window_->removeEventFilter(this);
        if (placement_ == UpdateBannerPlacement::titlebarAccessory && bar_)
            window_->setContentsMargins(savedMargins_);
    }
    if (bar_) {
        // The bar may be the sender of the click that ended the offer: it goes once the click
        // is over, and is gone from the window's children at once.
        bar_->hide();
        bar_->setObjectName(QString());
        bar_->deleteLater();
    }
    // Cleared now, although the old bar lives until its deferred deletion, so that a reattach sees
    // no bar in place.
    bar_ = nullptr;
    window_ = nullptr;
}

void UpdateBannerHost::stop() {
    detach();
    if (observing_ && qApp) qApp->removeEventFilter(this);
    observing_ = false;
}

void UpdateBannerHost::observe() {
    if (observing_ || !qApp) return;
    qApp->installEventFilter(this);
    observing_ = true;
}

void UpdateBannerHost::reattach() {
    // Window events may queue several calls; once one has attached the bar, the rest do nothing.
    if (!banner_.offer() || (window_ && bar_)) return;
    if (QWidget* window = pickWindow()) attach(window);
}

void UpdateBannerHost::leaveWindow() {
    detach();
    // By the next turn the closing or minimised window is no longer a candidate.
    QTimer::singleShot(0, this, [this] { reattach(); });
}

bool UpdateBannerHost::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (window_ && watched == window_.data()) {
        if (type == QEvent::Resize) {
            fitBar();
        } else if (type == QEvent::Hide || type == QEvent::Close ||
                   (type == QEvent::WindowStateChange && window_->isMinimized())) {
            leaveWindow();
        }
        // The event is not consumed, as the window still has to handle it.
        return false;
    }
    if (observing_ && !window_ && watched->isWidgetType() &&
        (type == QEvent::WindowActivate || type == QEvent::Show)) {
        auto* widget = static_cast<QWidget*>(watched);
        // A filter runs before the window handles the event, so the choice waits until that is
        // over.
        if (widget->isWindow()) QTimer::singleShot(0, this, [this] { reattach(); });
    }
    return false;
}

UpdateWindowCandidate UpdateBannerHost::candidate(const QWidget* window) const {
    const QWidget* key = QApplication::activeWindow();
    // When the active window is a tool window, or none is active, the frontmost ordinary window on
    // screen counts as main.
    const QWidget* main =
        (key && canBecomeMain(key)) ? key : order_.frontMost([](const QWidget* w) {
            return canBecomeMain(w) && !isPanel(w) && isOnScreen(w);
        });
    const Qt::WindowFlags flags = window->windowFlags();
    UpdateWindowCandidate c;
    c.id = idOf(window);
    c.isVisible = window->isVisible();
    c.isMiniaturized = window->isMinimized();
    c.isKey = window == key;
    c.isMain = window == main;
    c.canBecomeMain = canBecomeMain(window);
    c.isNormalLevel = !(flags & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
    // A window-modal window with a parent counts as a sheet too, whatever its type.
    c.isSheet = window->windowType() == Qt::Sheet ||
                (window->windowModality() == Qt::WindowModal && window->parentWidget());
    c.isPanel = isPanel(window);
    c.isUpdaterWindow = isUpdaterWindow(window);
    c.hasTitleBar = !(flags & Qt::FramelessWindowHint);
    const QRect frame = window->frameGeometry();
    c.width = frame.width();
    c.height = frame.height();
    return c;
}

QList<std::pair<QWidget*, UpdateWindowCandidate>> UpdateBannerHost::candidates() const {
    QList<std::pair<QWidget*, UpdateWindowCandidate>> list;
    for (QWidget* window : order_.frontToBack()) list.append({window, candidate(window)});
    return list;
}

QWidget* UpdateBannerHost::pickWindow() const {
    const auto list = candidates();
    QList<UpdateWindowCandidate> described;
    for (const auto& entry : list) described << entry.second;
    const std::optional<qintptr> chosen = UpdateBannerLogic::pickWindow(described);
    // The logic sees only descriptions, so its answer is matched by id against the same list to
    // get the widget back.
    if (!chosen) return nullptr;
    for (const auto& entry : list)
        if (entry.second.id == *chosen) return entry.first;
    return nullptr;
}

bool UpdateBannerHost::isUpdaterWindow(const QWidget* window) {
    return window && window->window()->property(updaterWindowProperty).toBool();
}

// The mark is read from the top-level window, so it has to be set there and not on a child.
void UpdateBannerHost::markUpdaterWindow(QWidget* window) {
    if (window) window->setProperty(updaterWindowProperty, true);
}

void UpdateBannerHost::centerUpdaterWindows(const QRectF& on) {
    // The cast also fails when no application exists, and without a widgets application there are
    // no windows to centre.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !isUpdaterWindow(window)) continue;
        const QSize size = window->frameGeometry().size();
        // A centre at 500 and a frame 301 wide give 349.5, which becomes 350. The rectangle is in
        // screen coordinates, as moving a top-level window places its frame there.
        const double x = std::round(on.center().x() - size.width() / 2.0);
        const double y = std::round(on.center().y() - size.height() / 2.0);
        window->move(static_cast<int>(x), static_cast<int>(y));
    }
}

}  // namespace quorvel

/*
 * Builds a top-level window in a fixed order: content, hooks, size and position, then any stored
 * frame. After that, moving or resizing the visible window starts a timer whose timeout stores the
 * frame, while hiding it stores the frame at once. Storing and restoring share the settings key
 * that frameKey makes from the identifier.
 */
#include "app/shell/AppWindow.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>

#include "app/model/UserDefaults.h"

namespace quorvel {

namespace {

constexpr int frameSaveDelayMs = 300;

}  // namespace

AppWindow::AppWindow(const QString& id, const WindowSpec& spec,
                     const std::vector<WindowRegistry::WindowHook>& hooks)
    : QMainWindow(nullptr), id_(id) {
    setObjectName(QStringLiteral("window.") + id);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    if (spec.resizable) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(spec.title);

    QWidget* content = spec.makeContent ? spec.makeContent() : WindowRegistry::placeholder();
    if (!spec.minimumContentSize.isEmpty()) content->setMinimumSize(spec.minimumContentSize);
    setCentralWidget(content);
    // Hooks run before sizeContent, which measures the room their bars take.
    for (const auto& hook : hooks) hook(*this, id);

    sizeContent(spec.contentSize, spec.resizable);
    centre();
    restoreFrame();
    // Set after the sizing and restoring above, so that building the window stores no frame.
    tracking_ = true;

    saveLater_.setSingleShot(true);
    saveLater_.setInterval(frameSaveDelayMs);
    connect(&saveLater_, &QTimer::timeout, this, &AppWindow::saveFrame);
}

QString AppWindow::frameKey(const QString& id) {
    return QStringLiteral("Quorvel.") + id;
}

void AppWindow::sizeContent(QSize size, bool resizable) {
    // The menu bar and tool bars that hooks added sit around the content, so the window grows
    // by what they take.
    resize(size);
    if (layout()) layout()->activate();
    const QSize got = centralWidget()->size();
    // For a wanted 600x400 and a menu bar 30 high, the content got 600x370, so the window becomes
    // 600x430.
    if (!got.isEmpty()) resize(size + (size - got));
    if (!resizable) setFixedSize(this->size());
}

void AppWindow::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool AppWindow::restoreFrame() {
    const QByteArray stored = UserDefaults::open().value(frameKey(id_)).toByteArray();
    // With nothing stored, or data Qt rejects, the result is false and the centred place stands.
    return !stored.isEmpty() && restoreGeometry(stored);
}

void AppWindow::saveFrame() {
    // Drops a pending delayed save, which would only repeat this one.
    saveLater_.stop();
    QSettings defaults = UserDefaults::open();
    defaults.setValue(frameKey(id_), saveGeometry());
    UserDefaults::write(defaults);
}

void AppWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Each event restarts the timer, so a steady drag ends in one write, 300 ms after its last
    // move.
    if (tracking_ && isVisible()) saveLater_.start();
}

void AppWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (tracking_ && isVisible()) saveLater_.start();
}

void AppWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (tracking_) saveFrame();
}

}  // namespace quorvel

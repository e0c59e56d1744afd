#include "more-apps/MoreAppsView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "more-apps/MoreAppsListView.h"

namespace quorvel::MoreAppsView {

namespace {

constexpr int contentWidth = 440;
constexpr int contentHeight = 400;

QPointer<QWidget>& shown() {
    static QPointer<QWidget> window;
    return window;
}

QWidget* makeWindow() {
    auto* made = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    made->setObjectName(QStringLiteral("moreAppsWindow"));
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    made->setWindowTitle(MoreAppsListView::title());
    made->setFixedSize(contentWidth, contentHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), made->size());
        frame.moveCenter(screen->availableGeometry().center());
        made->move(frame.topLeft());
    }
    return made;
}

}  // namespace

void showWindow() {
    QPointer<QWidget>& window = shown();
    if (!window) window = makeWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* window() {
    return shown();
}

}  // namespace quorvel::MoreAppsView

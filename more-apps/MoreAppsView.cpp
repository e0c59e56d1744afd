#include "more-apps/MoreAppsView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "more-apps/MoreAppsConfig.h"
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
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MoreAppsListView(config(), made));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), made->size());
        frame.moveCenter(screen->availableGeometry().center());
        made->move(frame.topLeft());
    }
    return made;
}

}  // namespace

const MoreAppsConfig& config() {
    static const MoreAppsConfig made = [] {
        const QString identifier = QGuiApplication::desktopFileName();
        return MoreAppsConfig(QStringLiteral("quorvel"), QStringLiteral("quorvel"), true,
                              identifier.isEmpty() ? std::nullopt : std::optional(identifier),
                              false);
    }();
    return made;
}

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

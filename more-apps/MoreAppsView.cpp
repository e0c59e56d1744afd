/*
 * Owns the single window that holds the app list, made at the first showWindow() and reused
 * afterwards. The list's loader sends its requests through a session whose ownership it shares
 * with this object. On destruction the window goes first, and the session is stopped after it.
 */
#include "more-apps/MoreAppsView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "more-apps/MoreAppsConfig.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsLoader.h"
#include "more-apps/MoreAppsNetworkSession.h"

namespace quorvel {

namespace {

constexpr int contentWidth = 440;
constexpr int contentHeight = 400;

QWidget* makeWindow(MoreAppsLoader loader) {
    // CustomizeWindowHint turns off the default decorations, so just the title and the close
    // button named here are asked for.
    auto* made = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    made->setObjectName(QStringLiteral("moreAppsWindow"));
    // window_ owns the widget. Deleting it on close would leave that pointer dangling for the next
    // showWindow().
    made->setAttribute(Qt::WA_DeleteOnClose, false);
    made->setWindowTitle(MoreAppsListView::title());
    made->setFixedSize(contentWidth, contentHeight);
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MoreAppsListView(MoreAppsView::config(), std::move(loader), made));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), made->size());
        // In an available area of 1440 by 900 at the origin, the top left corner lands at (500,
        // 250).
        frame.moveCenter(screen->availableGeometry().center());
        made->move(frame.topLeft());
    }
    return made;
}

}  // namespace

MoreAppsView::MoreAppsView(HttpClient& network)
    : session_(MoreAppsNetworkSession::shared(network)) {}

MoreAppsView::~MoreAppsView() {
    window_.reset();
    // A fetch still on a worker thread may hold the session a while longer; the client goes.
    session_->stop();
}

const MoreAppsConfig& MoreAppsView::config() {
    static const MoreAppsConfig made = [] {
        // The name is read once, at the first call, so it has to be set on the application before
        // then.
        const QString identifier = QGuiApplication::desktopFileName();
        return MoreAppsConfig(QStringLiteral("quorvel"), QStringLiteral("quorvel"), true,
                              identifier.isEmpty() ? std::nullopt : std::optional(identifier),
                              false);
    }();
    return made;
}

void MoreAppsView::showWindow() {
    if (!window_) {
        MoreAppsLoader loader;
        // The lambda holds its own shared pointer and not `this`, so the session stays alive for
        // as long as a copy of the transport does.
        loader.transport = [session = session_](const HttpRequest& request) {
            return session->send(request);
        };
        window_.reset(makeWindow(std::move(loader)));
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace quorvel

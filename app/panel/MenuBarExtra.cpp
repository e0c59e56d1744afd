#include "app/panel/MenuBarExtra.h"

#include "app/panel/PanelWarmUp.h"
#include "app/panel/PanelWindow.h"
#include "platform/CachedSymbolIcon.h"
#include "platform/SymbolIcons.h"
#include "platform/TrayIconPlace.h"

namespace quorvel {

namespace {
constexpr int trayWatchIntervalMs = 2000;
}

MenuBarExtra::MenuBarExtra(AppModel& model, MenuPanel::Actions actions,
                           const std::filesystem::path& iconCache, QObject* parent)
    : QObject(parent), model_(model), actions_(std::move(actions)) {
    // The theme is read when the icon is first drawn, once the event loop runs, and only at the
    // first start when its pictures are kept.
    const QString symbol = QStringLiteral("dock.rectangle");
    tray_.setIcon(iconCache.empty() ? SymbolIcons::iconOnFirstUse(symbol)
                                    : CachedSymbolIcon::icon(symbol, iconCache));
    // The tray's accessibility label is its tool tip; the product's name, never translated.
    tray_.setToolTip(QStringLiteral("Quorvel"));
    connect(&tray_, &QSystemTrayIcon::activated, this, &MenuBarExtra::activated);
    trayWatch_.setInterval(trayWatchIntervalMs);
    connect(&trayWatch_, &QTimer::timeout, this, &MenuBarExtra::lookForTray);
    warmUp_ = new PanelWarmUp(
        model_, [this]() -> PanelWindow& { return panelWindow(); },
        [this] { return tray_.isVisible(); }, this);
}

MenuBarExtra::~MenuBarExtra() = default;

PanelWindow& MenuBarExtra::panelWindow() {
    if (!window_) window_ = std::make_unique<PanelWindow>(model_, actions_);
    return *window_;
}

bool MenuBarExtra::isTrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool MenuBarExtra::show() {
    if (!isTrayAvailable()) {
        trayWatch_.start();
        return false;
    }
    tray_.show();
    return true;
}

void MenuBarExtra::lookForTray() {
    if (!isTrayAvailable()) return;
    trayWatch_.stop();
    tray_.hide();
    tray_.show();
    warmUp_->request();
    emit trayAppeared();
}

void MenuBarExtra::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::Context:
        case QSystemTrayIcon::MiddleClick:
            togglePanel();
            break;
        case QSystemTrayIcon::DoubleClick:
        case QSystemTrayIcon::Unknown:
            break;
    }
}

void MenuBarExtra::showPanel() {
    panelWindow().showAt(trayIconPlace(tray_));
}

void MenuBarExtra::togglePanel() {
    PanelWindow& window = panelWindow();
    if (window.isVisible()) {
        window.dismiss();
        return;
    }
    // The press on the icon that closed the open panel must not open it again.
    if (window.closedJustNow()) return;
    showPanel();
}

}  // namespace quorvel

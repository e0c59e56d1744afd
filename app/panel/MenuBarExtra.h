#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/panel/MenuPanel.h"

namespace quorvel {

class PanelWarmUp;
class PanelWindow;

// The application's place in the tray: an icon whose click shows the menu panel. A desktop may
// have no tray when the application starts; the icon then shows as soon as one appears.
class MenuBarExtra : public QObject {
    Q_OBJECT

public:
    // `iconCache`: where the icon's pictures are kept from one run to the next; none keeps
    // nothing.
    MenuBarExtra(AppModel& model, MenuPanel::Actions actions,
                 const std::filesystem::path& iconCache = {}, QObject* parent = nullptr);
    ~MenuBarExtra() override;

    // Shows the icon; false when the desktop has no tray now.
    bool show();
    static bool isTrayAvailable();

    QSystemTrayIcon& trayIcon() { return tray_; }
    // Made on first use, so that start-up does not wait for it.
    PanelWindow& panelWindow();

    // Shows the panel at the icon (at the pointer when the icon's place is not known).
    void showPanel();
    // Shows the panel, or closes it when it is open.
    void togglePanel();

signals:
    // A tray appeared after the start; the icon is in it now.
    void trayAppeared();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void lookForTray();

    AppModel& model_;
    MenuPanel::Actions actions_;
    QSystemTrayIcon tray_;
    std::unique_ptr<PanelWindow> window_;
    QTimer trayWatch_;
    PanelWarmUp* warmUp_;
};

}  // namespace quorvel

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/dock/Uuid.h"
#include "core/profiles/Profile.h"

class QLabel;
class QVBoxLayout;

namespace quorvel {

class AppModel;
class BusySpinner;
class CurrentMatchSearch;
class PanelButton;
class PanelProfileRows;

// The tray's panel: which saved profile the live Dock shows, one row per profile that switches
// the Dock to it, the offer to update the profile last switched to when the Dock drifted from
// it, the model's last notice or problem, and the way to saving the Dock, the profiles window,
// the rows above the Dock, restoring the original Dock, the settings, the help and quitting.
//
// It holds no data of its own: everything comes from the model, and it follows the model's
// changes once per turn of the event loop, so no button is ever replaced inside its own click.
class MenuPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 300;

    struct Actions {
        std::function<void(const QString& id)> openWindow;
        std::function<void()> quit;
    };

    MenuPanel(AppModel& model, Actions actions, QWidget* parent = nullptr);

    // Brings every element up to date with the model now.
    void refresh();

    // The profile rows made now (those in sight), in library order.
    std::vector<PanelButton*> rows() const;
    PanelProfileRows& profileRows() const { return *profileRows_; }

signals:
    // A button opened a window or an alert, or quit: the panel's window should close.
    void dismissRequested();
    // The panel's elements changed; its window may need another height.
    void contentChanged();

private:
    // The constructor's parts, top to bottom: the name with the busy spinner and the live Dock's
    // line; the profiles' rows or the empty text; the offer to update the last profile and the
    // message line; the buttons.
    void addHeader();
    void addProfiles();
    void addOfferAndMessage();
    void addButtons();
    void scheduleRefresh();
    void refreshRows();
    std::optional<Profile> shownMatch();
    PanelButton* addButton(const QString& symbol, const QString& title,
                           std::function<void()> action);
    void dismissThen(const std::function<void()>& action);
    void clickRow(const Uuid& id);

    AppModel& model_;
    Actions actions_;
    bool refreshPending_ = false;
    bool rowsStale_ = true;
    CurrentMatchSearch* matchSearch_;
    std::optional<Uuid> shownMatch_;  // what the live Dock's line names

    QVBoxLayout* layout_;
    BusySpinner* spinner_;
    QLabel* currentLine_;
    PanelProfileRows* profileRows_;
    QLabel* emptyText_;
    QWidget* offer_;
    QLabel* offerText_;
    QVBoxLayout* offerLayout_;
    QPointer<QWidget> offerButton_;
    std::optional<Uuid> offerID_;
    QString offerName_;
    QLabel* message_;
    PanelButton* rowsToggle_;
    PanelButton* restore_;
};

}  // namespace quorvel

#pragma once

#include <QWidget>
#include <functional>

class QTabWidget;

namespace quorvel {

class AppModel;
class DockScrollController;
class GeneralSettings;
class SettingsTabStore;
class WindowOpener;

// The settings window's content: the tabs General, Rows, Displays and Scrolling. Shows the tab
// the store holds, follows it while open, and stores the tab the user picks; a stored value that
// names no tab shows General and stays as it is until the user picks one.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    struct Tabs {
        AppModel& model;
        SettingsTabStore& store;
        WindowOpener& opener;
        DockScrollController* scrolling = nullptr;  // none: the Scrolling tab stays empty
        // The Displays tab's content; none: an empty page.
        std::function<QWidget*()> makeDisplays;
    };

    explicit SettingsView(Tabs tabs, QWidget* parent = nullptr);

    QString selectedTab() const;
    QWidget* page(const QString& id) const;
    QTabWidget* tabWidget() const { return tabs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStoredTab();

    SettingsTabStore& store_;
    QTabWidget* tabs_;
};

}  // namespace quorvel

#pragma once

#include <QStringList>
#include <QWidget>

class QTabWidget;

namespace quorvel {

// The content of the settings window: the tabs "general", "rows", "displays" and "scrolling".
// The selected tab is kept in the user defaults under "settingsTab" (default "general"), and
// a tab stored there before the window shows is the one shown.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* tabKey = "settingsTab";
    static constexpr const char* defaultTab = "general";
    // The tab identifiers, in order.
    static QStringList tabs();

    explicit SettingsView(QWidget* parent = nullptr);

    QString selectedTab() const;
    // Shows the tab and stores it; an unknown identifier shows the default tab.
    void selectTab(const QString& id);
    // The page of a tab, where its settings go; none for an unknown identifier.
    QWidget* page(const QString& id) const;

    // The tab stored in the user defaults.
    static QString storedTab();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* tabs_;
};

}  // namespace quorvel

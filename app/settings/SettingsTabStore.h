#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvel {

// The settings window's selected tab under the user default "settingsTab". The one writer of
// that key, so an open settings window can follow a tab chosen anywhere else (a row's menu, a
// bar's menu, the Displays tab), which the user defaults alone would never tell it of.
class SettingsTabStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* key = "settingsTab";
    static constexpr const char* general = "general";
    static constexpr const char* rows = "rows";
    static constexpr const char* displays = "displays";
    static constexpr const char* scrolling = "scrolling";
    // The tabs in their order.
    static QStringList tabs();

    using QObject::QObject;

    // The stored value as it is, "general" when absent.
    QString value() const;
    // The stored tab when it names one, else "general"; never rewrites the key.
    QString tab() const;
    // Stores `tab` and tells the listeners, even when it was stored already (the window may show
    // another tab the user picked since).
    void setTab(const QString& tab);

signals:
    void tabChanged(const QString& tab);
};

}  // namespace quorvel

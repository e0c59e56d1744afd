#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace quorvel {

// The settings window's selected tab under the user default "settingsTab". The one writer of
// that key, so an open settings window can follow a tab chosen anywhere else (a row's menu, a
// bar's menu, the Displays tab), which the user defaults alone would never tell it of.
// Writing the user defaults waits for the disk, and a tab switch must show at once: a new tab is
// known here at once and written a moment later, once however many tabs were passed through,
// and at the latest when the store goes.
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

    explicit SettingsTabStore(QObject* parent = nullptr);
    ~SettingsTabStore() override;

    // The stored value as it is (a tab not yet written included), "general" when absent.
    QString value() const;
    // The stored tab when it names one, else "general"; never rewrites the key.
    QString tab() const;
    // Stores `tab` and tells the listeners, even when it was stored already (the window may show
    // another tab the user picked since).
    void setTab(const QString& tab);
    // Writes a tab not yet written now.
    void flush();

signals:
    void tabChanged(const QString& tab);

private:
    std::optional<QString> unwritten_;
    QTimer writeLater_;
};

}  // namespace quorvel

#include "app/settings/SettingsTabStore.h"

#include <QSettings>

#include "app/model/UserDefaults.h"

namespace quorvel {

QStringList SettingsTabStore::tabs() {
    return {QString::fromLatin1(general), QString::fromLatin1(rows), QString::fromLatin1(displays),
            QString::fromLatin1(scrolling)};
}

QString SettingsTabStore::value() const {
    return UserDefaults::open()
        .value(QString::fromLatin1(key), QString::fromLatin1(general))
        .toString();
}

QString SettingsTabStore::tab() const {
    const QString stored = value();
    return tabs().contains(stored) ? stored : QString::fromLatin1(general);
}

void SettingsTabStore::setTab(const QString& tab) {
    QSettings defaults = UserDefaults::open();
    if (defaults.value(QString::fromLatin1(key)).toString() != tab) {
        defaults.setValue(QString::fromLatin1(key), tab);
        UserDefaults::write(defaults);
    }
    emit tabChanged(tab);
}

}  // namespace quorvel

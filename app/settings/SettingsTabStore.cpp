#include "app/settings/SettingsTabStore.h"

#include <QSettings>

namespace quorvel {

namespace {

QSettings userDefaults() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

}  // namespace

QStringList SettingsTabStore::tabs() {
    return {QString::fromLatin1(general), QString::fromLatin1(rows), QString::fromLatin1(displays),
            QString::fromLatin1(scrolling)};
}

QString SettingsTabStore::value() const {
    return userDefaults().value(QString::fromLatin1(key), QString::fromLatin1(general)).toString();
}

QString SettingsTabStore::tab() const {
    const QString stored = value();
    return tabs().contains(stored) ? stored : QString::fromLatin1(general);
}

void SettingsTabStore::setTab(const QString& tab) {
    QSettings defaults = userDefaults();
    if (defaults.value(QString::fromLatin1(key)).toString() != tab) {
        defaults.setValue(QString::fromLatin1(key), tab);
    }
    emit tabChanged(tab);
}

}  // namespace quorvel

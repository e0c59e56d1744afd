/*
 * Holds a newly chosen tab in memory and writes it to the user defaults after a short delay.
 * setTab() restarts the timer, and flush() writes, whether called by the timer, the destructor or
 * a caller. Until then value() answers from unwritten_.
 */
#include "app/settings/SettingsTabStore.h"

#include <QSettings>

#include "app/model/UserDefaults.h"

namespace quorvel {

namespace {

// Long enough for the new tab to be painted first, short enough that a choice is hardly ever
// lost to a crash.
constexpr int writeDelayMilliseconds = 250;

}  // namespace

SettingsTabStore::SettingsTabStore(QObject* parent) : QObject(parent) {
    writeLater_.setSingleShot(true);
    writeLater_.setInterval(writeDelayMilliseconds);
    connect(&writeLater_, &QTimer::timeout, this, &SettingsTabStore::flush);
}

SettingsTabStore::~SettingsTabStore() {
    flush();
}

QStringList SettingsTabStore::tabs() {
    return {QString::fromLatin1(general), QString::fromLatin1(rows), QString::fromLatin1(displays),
            QString::fromLatin1(scrolling)};
}

QString SettingsTabStore::value() const {
    if (unwritten_) return *unwritten_;
    return UserDefaults::open()
        .value(QString::fromLatin1(key), QString::fromLatin1(general))
        .toString();
}

QString SettingsTabStore::tab() const {
    const QString stored = value();
    return tabs().contains(stored) ? stored : QString::fromLatin1(general);
}

void SettingsTabStore::setTab(const QString& tab) {
    // A waiting tab must be replaced even when `tab` is already stored. With "general" stored and
    // "rows" waiting, choosing "general" would otherwise still write "rows".
    if (unwritten_ || UserDefaults::open().value(QString::fromLatin1(key)).toString() != tab) {
        unwritten_ = tab;
        writeLater_.start();
    }
    emit tabChanged(tab);
}

void SettingsTabStore::flush() {
    writeLater_.stop();
    if (!unwritten_) return;
    QSettings defaults = UserDefaults::open();
    defaults.setValue(QString::fromLatin1(key), *unwritten_);
    unwritten_.reset();
    UserDefaults::write(defaults);
}

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace quorvel {

// What the update layer is set up with.
struct UpdaterConfiguration {
    QUrl feedURL;                 // https; empty when no feed is published
    QByteArray publicKey;         // Ed25519, raw 32 bytes in base64
    QString installedExecutable;  // the file an update replaces
    QString stagingFolder;        // where downloads wait until they are checked
    // Starts the installed executable again through the normal start and ends this process.
    std::function<void(const QString& executable)> relaunch;
    // Checks run about this often, counted from the last check.
    qint64 checkIntervalSeconds = 24 * 60 * 60;
};

}  // namespace quorvel

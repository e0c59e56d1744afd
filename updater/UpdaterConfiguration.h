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
    QString installedExecutable;  // the file an update replaces; downloads wait beside it
    // Starts the installed executable again through the normal start and ends this process.
    std::function<void(const QString& executable)> relaunch;
    // Checks run about this often, counted from the last check, and never sooner than the
    // delay after the start (launching comes first).
    qint64 checkIntervalSeconds = 24 * 60 * 60;
    int firstCheckDelayMs = 10'000;
    // The largest download accepted: a release that announces more is refused before any byte
    // of it is fetched.
    qint64 maxPayloadBytes = 256LL * 1024 * 1024;
    // A check that has not read the whole feed by then ends as one that could not reach the
    // server.
    int feedDeadlineMs = 30'000;
    // A download that brings less than this many bytes a second over a window ends likewise.
    qint64 minimumDownloadRate = 10 * 1024;
    int downloadRateWindowMs = 30'000;
};

}  // namespace quorvel

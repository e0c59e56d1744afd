#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace quorvel {

// The download of a release as the feed announces it.
struct UpdateEnclosure {
    QUrl url;
    qint64 length = 0;     // bytes; 0 when the feed gives none
    QByteArray sha256;     // the digest as the feed writes it, hexadecimal
    QByteArray signature;  // the Ed25519 signature of the download, base64
};

// One release of the feed.
struct UpdateItem {
    QString title;
    QString version;         // the machine version, compared with the running one
    QString displayVersion;  // as shown to the user
    std::optional<QString> description;
    std::optional<QString> descriptionFormat;
    std::optional<QUrl> releaseNotesURL;
    std::optional<QUrl> fullReleaseNotesURL;
    std::optional<QUrl> infoURL;  // the release's web page
    bool critical = false;
    bool informationOnly = false;
    std::optional<UpdateEnclosure> enclosure;
};

// How far the session of a found update has come: 0 found, 1 downloaded, 2 installing.
struct UpdateState {
    bool userInitiated = false;
    int stage = 0;
};

// The answers to a found update.
enum class UpdateAnswer { skip = 0, install = 1, dismiss = 2 };

}  // namespace quorvel

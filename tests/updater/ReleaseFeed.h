#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel::test {

// Builds release feeds and signed downloads with the test key pair.
struct ReleaseFeed {
    struct Release {
        QString version;
        QString displayVersion;
        QString description;
        QString enclosureUrl;
        QByteArray payload;  // what the enclosure announces (length, digest, signature)
        bool critical = false;
        bool informationOnly = false;
        QString releaseNotes;
        QString link;
        // Changes to the announced values, for broken releases.
        std::optional<qint64> length;
        std::optional<QByteArray> sha256;
        std::optional<QByteArray> signature;
    };

    static QByteArray document(const QList<Release>& releases);
    static QByteArray sign(const QByteArray& payload);
    // The test key pair's public key, base64 of its 32 bytes.
    static QByteArray publicKey();
};

}  // namespace quorvel::test

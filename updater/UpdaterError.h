#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace quorvel {

class PackageLocalization;

// What went wrong in the update layer. Every case ends the update session; nothing is replaced
// and no downloaded file is kept.
struct UpdaterError {
    enum class Kind {
        noFeedAddress,        // this build publishes no feed
        insecureFeedAddress,  // the feed address is not https
        noPublicKey,          // the configuration holds no usable signing key
        network,              // the feed or the download could not be fetched
        feedTooLarge,         // the feed is larger than the layer reads
        feedUnreadable,       // the feed is not a release feed
        insecureDownload,     // the download address is not https
        incompleteRelease,    // the release lacks a length, a digest or a signature
        payloadTooLarge,      // the release is larger than the layer downloads
        downloadTooLong,      // more bytes came than the feed announced
        downloadIncomplete,   // fewer bytes came than the feed announced
        digestMismatch,       // the SHA-256 digest of the download differs from the feed's
        signatureInvalid,     // the signature does not match the download
        unpackFailed,         // the compressed download does not unpack
        installFolderNotWritable,
        installFailed,
    };

    Kind kind = Kind::network;
    QString detail;                   // a technical detail, for the log and the window
    std::optional<QUrl> releasePage;  // where the user can get the release by hand

    // One sentence for the user.
    QString message(PackageLocalization& texts) const;
    // The sentence in English, for the log.
    QString logText() const;
};

}  // namespace quorvel

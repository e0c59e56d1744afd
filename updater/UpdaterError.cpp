/*
 * Turns an error's kind into one fixed English sentence, which message() hands to the localization
 * and logText() uses as it is. Only logText() adds the detail; a caller of message() has to show
 * detail and releasePage itself.
 */
#include "updater/UpdaterError.h"

#include "menus/PackageLocalization.h"

namespace quorvel {

namespace {

QString englishOf(UpdaterError::Kind kind) {
    using Kind = UpdaterError::Kind;
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // without a sentence.
    switch (kind) {
        case Kind::noFeedAddress:
            return QStringLiteral("This version has no address to look for updates at.");
        case Kind::insecureFeedAddress:
            return QStringLiteral("The update feed address doesn’t use https.");
        case Kind::noPublicKey:
            return QStringLiteral("No key to check updates with is configured.");
        // Also what a default-constructed error says, since kind starts as network.
        case Kind::network:
            return QStringLiteral("The update server couldn’t be reached.");
        case Kind::feedTooLarge:
            return QStringLiteral("The update feed is too large.");
        case Kind::feedUnreadable:
            return QStringLiteral("The update feed couldn’t be read.");
        case Kind::insecureDownload:
            return QStringLiteral("The update’s download address doesn’t use https.");
        case Kind::incompleteRelease:
            return QStringLiteral("The update lacks its size, checksum or signature.");
        // This concerns the size a release announces, the next one the bytes that really arrive.
        case Kind::payloadTooLarge:
            return QStringLiteral("The update is too large to download.");
        case Kind::downloadTooLong:
            return QStringLiteral("The download is larger than announced.");
        case Kind::downloadIncomplete:
            return QStringLiteral("The download is incomplete.");
        case Kind::digestMismatch:
            return QStringLiteral("The download’s checksum is wrong.");
        case Kind::signatureInvalid:
            return QStringLiteral("The download’s signature is not valid.");
        case Kind::unpackFailed:
            return QStringLiteral("The download couldn’t be unpacked.");
        case Kind::installFolderNotWritable:
            return QStringLiteral("The update can’t be installed here: the folder is read-only.");
        case Kind::installFailed:
            return QStringLiteral("The update couldn’t be installed.");
    }
    // Reached only with a value outside the enumerators; the sentence is then empty.
    return {};
}

}  // namespace

QString UpdaterError::message(PackageLocalization& texts) const {
    return texts.localized(englishOf(kind));
}

QString UpdaterError::logText() const {
    // The sentences end with a full stop, so a space is enough to join the detail: a network error
    // with detail "HTTP 500" reads "The update server couldn’t be reached. HTTP 500".
    return detail.isEmpty() ? englishOf(kind) : englishOf(kind) + QLatin1Char(' ') + detail;
}

}  // namespace quorvel

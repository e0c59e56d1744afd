#pragma once

#include <QByteArray>
#include <expected>
#include <functional>
#include <span>

#include "updater/CryptoLibrary.h"
#include "updater/UpdateItem.h"
#include "updater/UpdaterError.h"

namespace quorvel {

// Checks a downloaded release before anything is unpacked or made executable: its length, its
// SHA-256 digest and its Ed25519 signature against the configured public key (raw 32 bytes,
// base64). Then unpacks it when it is gzip-compressed.
class PayloadVerifier {
public:
    // The largest executable an update may unpack to.
    static constexpr qint64 maxUnpackedSize = 512LL * 1024 * 1024;

    // Whether the release names everything the check needs.
    static std::expected<void, UpdaterError> checkAnnounced(const UpdateEnclosure& enclosure);
    // Checks the signature with the system's crypto library, opened for this check.
    static std::expected<void, UpdaterError> verify(const QByteArray& payload,
                                                    const UpdateEnclosure& enclosure,
                                                    const QByteArray& publicKeyBase64);
    // When `crypto` cannot check, the download is refused as not validly signed.
    static std::expected<void, UpdaterError> verify(const QByteArray& payload,
                                                    const UpdateEnclosure& enclosure,
                                                    const QByteArray& publicKeyBase64,
                                                    CryptoLibrary& crypto);
    static std::expected<void, UpdaterError> verify(std::span<const char> payload,
                                                    const QByteArray& sha256Hex,
                                                    const UpdateEnclosure& enclosure,
                                                    const QByteArray& publicKeyBase64,
                                                    CryptoLibrary& crypto);
    // The same for a payload whose SHA-256 digest (lower-case hexadecimal) was computed as it
    // arrived.
    static std::expected<void, UpdaterError> verify(std::span<const char> payload,
                                                    const QByteArray& sha256Hex,
                                                    const UpdateEnclosure& enclosure,
                                                    const QByteArray& publicKeyBase64);
    // The payload itself, or its content when it is gzip-compressed.
    static std::expected<QByteArray, UpdaterError> unpack(const QByteArray& payload);
    // Whether the payload is gzip-compressed.
    static bool isPacked(std::span<const char> payload);
    // The content of a gzip-compressed payload, handed to `write` piece by piece; a false from
    // `write` stops the unpacking as failed.
    using Sink = std::function<bool(std::span<const char> piece)>;
    static std::expected<void, UpdaterError> unpack(std::span<const char> packed,
                                                    const Sink& write);

    // The raw key, or empty when the text is not the base64 of 32 bytes.
    static QByteArray publicKey(const QByteArray& base64);
};

}  // namespace quorvel

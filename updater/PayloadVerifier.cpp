/*
 * Checks a payload against what its release announced and, separately, unpacks gzip data. The
 * verify() overloads all end in the last one, which goes from cheap to costly: form of the
 * announcement, length, digest, key, signature. The first failure decides the error. Unpacking
 * does none of these checks, so their order relative to it lies with the caller.
 */
#include "updater/PayloadVerifier.h"

#include <zlib.h>

#include <QCryptographicHash>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int ed25519KeySize = 32;
constexpr int ed25519SignatureSize = 64;

UpdaterError error(UpdaterError::Kind kind, const QString& detail = {}) {
    return {kind, detail, std::nullopt};
}

// By default Qt skips characters that are not base64; the abort option makes them a failure
// instead.
std::optional<QByteArray> strictBase64(const QByteArray& text) {
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

// Lower case only, because verify() compares the text byte for byte with the output of toHex(). A
// SHA-256 digest of 32 bytes takes 64 characters.
bool isHexDigest(const QByteArray& text) {
    if (text.size() != 64) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// An empty result stands for any unusable key: bad base64 or a length other than 32 bytes.
// Surrounding white space, such as a final newline, is accepted.
QByteArray PayloadVerifier::publicKey(const QByteArray& base64) {
    const std::optional<QByteArray> key = strictBase64(base64.trimmed());
    return key && key->size() == ed25519KeySize ? *key : QByteArray();
}

// Looks only at the enclosure, so it can run before there is a payload. Absent or malformed length
// and digest count as an incomplete release, as does an empty signature; a signature of the wrong
// form is an invalid one.
std::expected<void, UpdaterError> PayloadVerifier::checkAnnounced(
    const UpdateEnclosure& enclosure) {
    if (enclosure.length <= 0 || !isHexDigest(enclosure.sha256) || enclosure.signature.isEmpty())
        return std::unexpected(error(UpdaterError::Kind::incompleteRelease));
    const std::optional<QByteArray> signature = strictBase64(enclosure.signature);
    if (!signature || signature->size() != ed25519SignatureSize)
        return std::unexpected(error(UpdaterError::Kind::signatureInvalid,
                                     QStringLiteral("(the signature is not base64 of 64 bytes)")));
    return {};
}

std::expected<void, UpdaterError> PayloadVerifier::verify(const QByteArray& payload,
                                                          const UpdateEnclosure& enclosure,
                                                          const QByteArray& publicKeyBase64) {
    // The binding lasts only for this call; passing in a CryptoLibrary lets several checks share
    // one.
    CryptoLibrary crypto;
    return verify(payload, enclosure, publicKeyBase64, crypto);
}

std::expected<void, UpdaterError> PayloadVerifier::verify(std::span<const char> payload,
                                                          const QByteArray& sha256Hex,
                                                          const UpdateEnclosure& enclosure,
                                                          const QByteArray& publicKeyBase64) {
    CryptoLibrary crypto;
    return verify(payload, sha256Hex, enclosure, publicKeyBase64, crypto);
}

std::expected<void, UpdaterError> PayloadVerifier::verify(const QByteArray& payload,
                                                          const UpdateEnclosure& enclosure,
                                                          const QByteArray& publicKeyBase64,
                                                          CryptoLibrary& crypto) {
    // Here the digest is computed from the payload itself. The span overloads accept one from the
    // caller, who must have taken it over exactly these bytes.
    return verify(std::span(payload.constData(), static_cast<std::size_t>(payload.size())),
                  QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex(), enclosure,
                  publicKeyBase64, crypto);
}

std::expected<void, UpdaterError> PayloadVerifier::verify(std::span<const char> payload,
                                                          const QByteArray& sha256Hex,
                                                          const UpdateEnclosure& enclosure,
                                                          const QByteArray& publicKeyBase64,
                                                          CryptoLibrary& crypto) {
    if (auto announced = checkAnnounced(enclosure); !announced) return announced;
    const auto size = static_cast<qint64>(payload.size());
    // With 1000 bytes announced, 1001 are too long and 999 incomplete. Both are settled before the
    // digest is compared.
    if (size > enclosure.length) return std::unexpected(error(UpdaterError::Kind::downloadTooLong));
    if (size < enclosure.length)
        return std::unexpected(error(UpdaterError::Kind::downloadIncomplete));
    if (sha256Hex != enclosure.sha256)
        return std::unexpected(error(UpdaterError::Kind::digestMismatch));

    const QByteArray key = publicKey(publicKeyBase64);
    if (key.isEmpty()) return std::unexpected(error(UpdaterError::Kind::noPublicKey));
    if (!crypto.canVerify())
        return std::unexpected(error(
            UpdaterError::Kind::signatureInvalid,
            QStringLiteral("(the signature could not be checked: %1)").arg(crypto.failure())));
    // The dereference relies on checkAnnounced() above, which has already decoded this same
    // signature. The signature covers the payload itself, not its digest.
    if (!crypto.verifyEd25519(key, *strictBase64(enclosure.signature), payload))
        return std::unexpected(error(UpdaterError::Kind::signatureInvalid));
    return {};
}

// These two bytes open every gzip stream. The casts matter where char is signed: 0x8b would read
// as -117 and never match. A payload shorter than two bytes counts as not packed.
bool PayloadVerifier::isPacked(std::span<const char> payload) {
    return payload.size() >= 2 && static_cast<unsigned char>(payload[0]) == 0x1f &&
           static_cast<unsigned char>(payload[1]) == 0x8b;
}

std::expected<QByteArray, UpdaterError> PayloadVerifier::unpack(const QByteArray& payload) {
    const std::span bytes(payload.constData(), static_cast<std::size_t>(payload.size()));
    // A payload that is not gzip is no error and comes back unchanged.
    if (!isPacked(bytes)) return payload;
    QByteArray out;
    auto unpacked = unpack(bytes, [&out](std::span<const char> piece) {
        out.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    if (!unpacked) return std::unexpected(unpacked.error());
    return out;
}

// Hands the output to write in order, in pieces of at most 64 KiB that are valid only during the
// call, since the buffer is reused. An error can surface after pieces were written, so the caller
// has to discard them on failure. A false from write stops the work and is reported as
// installFailed.
std::expected<void, UpdaterError> PayloadVerifier::unpack(std::span<const char> packed,
                                                          const Sink& write) {
    z_stream stream{};
    // Adding 16 to the window bits tells zlib to expect a gzip header and trailer, so the
    // trailer's checksum and length are checked too.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::unexpected(error(UpdaterError::Kind::unpackFailed));
    // zlib counts its input in 32 bits: a larger payload is fed in turns.
    std::span<const char> rest = packed;
    char buffer[64 * 1024];
    qint64 total = 0;
    bool written = true;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0 && !rest.empty()) {
            // At most 1 GiB a turn: 2.5 GiB go in as 1, 1 and 0.5.
            const std::size_t turn = std::min<std::size_t>(rest.size(), 1u << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
            stream.avail_in = static_cast<uInt>(turn);
            rest = rest.subspan(turn);
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // With truncated input, inflate() eventually can make no progress and returns Z_BUF_ERROR,
        // which ends the loop without Z_STREAM_END.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const auto produced = sizeof buffer - stream.avail_out;
        total += static_cast<qint64>(produced);
        // Tested before writing, so write never receives more than maxUnpackedSize bytes in total;
        // exactly that many are allowed. The status set here only has to differ from Z_STREAM_END.
        if (total > maxUnpackedSize) {
            status = Z_MEM_ERROR;
            break;
        }
        if (!write(std::span<const char>(buffer, produced))) {
            written = false;
            break;
        }
    }
    // The loop leaves by break rather than return so that zlib's state is released on each path.
    inflateEnd(&stream);
    if (!written) return std::unexpected(error(UpdaterError::Kind::installFailed));
    // Only a stream that reached its end and produced at least one byte counts as unpacked.
    if (status != Z_STREAM_END || total == 0)
        return std::unexpected(error(UpdaterError::Kind::unpackFailed));
    return {};
}

}  // namespace quorvel

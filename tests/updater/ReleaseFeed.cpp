/*
 * Writes update feeds and signs payloads with the test key, so a test can publish releases that an
 * updater holding publicKey() accepts. document() turns each release into a feed item and derives
 * the length, digest and signature from its payload. A value set on the release replaces the
 * derived one, and that is how broken releases are made. The key files are read afresh on each
 * call, and nothing is kept between calls.
 */
#include "tests/updater/ReleaseFeed.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QCryptographicHash>
#include <QFile>
#include <memory>

namespace quorvel::test {

namespace {

QByteArray readData(const char* name) {
    QFile file(QStringLiteral(QUORVEL_TEST_DATA "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Escapes the double quote along with the angle brackets and the ampersand, so the result fits in
// an element and in a double-quoted attribute.
QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

}  // namespace

QByteArray ReleaseFeed::publicKey() {
    // Trimmed because a text file usually ends in a line break, which is no part of the base64.
    return readData("updates/ed25519-test-key.pub").trimmed();
}

QByteArray ReleaseFeed::sign(const QByteArray& payload) {
    const QByteArray pem = readData("updates/ed25519-test-key.pem");
    // The BIO reads straight from the bytes of `pem` without copying them, so `pem` must live
    // longer; being declared first, it is destroyed last.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    // An Ed25519 signature is 64 bytes whatever the size of the payload, which makes 88 characters
    // of base64.
    unsigned char signature[64];
    size_t length = sizeof signature;
    // The digest is null because Ed25519 does its own hashing. It also has no piecewise form here,
    // so the payload is signed in a single call.
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context.get(), signature, &length,
                   reinterpret_cast<const unsigned char*>(payload.constData()),
                   static_cast<size_t>(payload.size()));
    return QByteArray(reinterpret_cast<const char*>(signature), static_cast<qsizetype>(length))
        .toBase64();
}

QByteArray ReleaseFeed::document(const QList<Release>& releases) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<rss version=\"2.0\" xmlns:q=\"https://quorvel.invalid/update-feed\">\n<channel>\n"
        "<title>Quorvel</title>\n";
    for (const Release& r : releases) {
        xml += "<item><title>Quorvel " + escaped(r.version) + "</title>";
        xml += "<q:version>" + escaped(r.version) + "</q:version>";
        if (!r.displayVersion.isEmpty())
            xml += "<q:shortVersionString>" + escaped(r.displayVersion) + "</q:shortVersionString>";
        // The text goes in unescaped so that its HTML survives; it must not contain "]]>", which
        // would end the section early.
        if (!r.description.isEmpty())
            xml += "<description format=\"html\"><![CDATA[" + r.description.toUtf8() +
                   "]]></description>";
        if (!r.releaseNotes.isEmpty())
            xml += "<q:releaseNotesLink>" + escaped(r.releaseNotes) + "</q:releaseNotesLink>";
        if (!r.link.isEmpty()) xml += "<link>" + escaped(r.link) + "</link>";
        if (r.critical) xml += "<q:criticalUpdate/>";
        if (r.informationOnly) xml += "<q:informationalUpdate/>";
        // A release without a download address gets no enclosure, and so no length, digest or
        // signature either.
        if (!r.enclosureUrl.isEmpty()) {
            // An override that is set but empty differs from one that is unset: unset means the
            // payload's own digest, empty leaves the attribute out below.
            const QByteArray sha = r.sha256.value_or(
                QCryptographicHash::hash(r.payload, QCryptographicHash::Sha256).toHex());
            xml += "<enclosure url=\"" + escaped(r.enclosureUrl) + "\"";
            const qint64 length = r.length.value_or(r.payload.size());
            // A negative length leaves the attribute out, so -1 makes a release that announces
            // none, while 4 is written as it stands even for a longer payload.
            if (length >= 0) xml += " length=\"" + QByteArray::number(length) + "\"";
            if (!sha.isEmpty()) xml += " q:sha256=\"" + sha + "\"";
            // The signature is written in every enclosure. The payload is signed even when an
            // override takes its place, because value_or() evaluates its argument first.
            xml += " q:edSignature=\"" + r.signature.value_or(sign(r.payload)) + "\"";
            xml += " type=\"application/octet-stream\"/>";
        }
        xml += "</item>\n";
    }
    xml += "</channel>\n</rss>\n";
    return xml;
}

}  // namespace quorvel::test

// The update layer's pure parts: version order, the feed, the download checks, the schedule.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "tests/updater/ReleaseFeed.h"
#include "updater/CryptoLibrary.h"
#include "updater/PayloadVerifier.h"
#include "updater/UpdateFeed.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdateSchedule.h"
#include "updater/UpdateVersion.h"

namespace quorvel::test {
namespace {

// Every pair is compared in both directions, and the swapped call must give the negated result:
// "2.0" against "2.0b1" is 1, so "2.0b1" against "2.0" must be -1. Because the results are
// compared for equality, compare has to return exactly -1, 0 or 1, not just a value of the right
// sign.
TEST(UpdateVersionTest, OrdersReleasesTokenByToken) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"2.0", "2.0b1", 1},
        {"1.0", "1.0.0", 0},
        {"1.10", "1.9", 1},
        {"2.0b2", "2.0B1", 1},
        {"2.0b1", "2.0a3", 1},
        {"1.0.1", "1.0b", 1},
        {"1.0", "1.0.0.1", -1},
        {"01.2", "1.2", 0},
        {"1234567890123456789012345678901234567890.1", "1234567890123456789012345678901234567889.9",
         1},
        {"99999999999999999999999999999999999999999", "100", 1},
        {"", "0", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateVersion::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
                  c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(UpdateVersion::compare(QString::fromLatin1(c.b), QString::fromLatin1(c.a)),
                  -c.expected)
            << c.b << " vs " << c.a;
    }
}

// Four releases go in and two come out. The second is dropped for its http download and the fourth
// for its missing version, while the third stays without a download because it is marked as
// information only.
TEST(UpdateFeedTest, ReadsItemsAndLeavesOutUnusableOnes) {
    ReleaseFeed::Release full{"210", "2.1", "<p>Faster</p>", "https://h.invalid/q-2.1", "bytes"};
    full.critical = true;
    full.releaseNotes = QStringLiteral("https://h.invalid/notes");
    full.link = QStringLiteral("http://h.invalid/page");  // not https: dropped
    ReleaseFeed::Release plainDownload{"220", "", "", "http://h.invalid/q", "bytes"};
    ReleaseFeed::Release information{"230", "", "", "", ""};
    information.informationOnly = true;
    ReleaseFeed::Release noVersion{"", "", "", "https://h.invalid/q", "bytes"};
    const auto items =
        UpdateFeed::parse(ReleaseFeed::document({full, plainDownload, information, noVersion}));
    ASSERT_TRUE(items.has_value());
    // This must stop the test on failure, since the at() calls below need both items to exist.
    ASSERT_EQ(items->size(), 2);
    const UpdateItem& first = items->at(0);
    EXPECT_EQ(first.version, QStringLiteral("210"));
    EXPECT_EQ(first.displayVersion, QStringLiteral("2.1"));
    EXPECT_EQ(first.description, QStringLiteral("<p>Faster</p>"));
    EXPECT_EQ(first.descriptionFormat, QStringLiteral("html"));
    EXPECT_TRUE(first.critical);
    EXPECT_FALSE(first.informationOnly);
    EXPECT_EQ(first.releaseNotesURL, QUrl(QStringLiteral("https://h.invalid/notes")));
    // An unusable page link costs the item only that link, whereas an unusable download costs the
    // whole item.
    EXPECT_EQ(first.infoURL, std::nullopt);
    ASSERT_TRUE(first.enclosure);
    // The length of the payload "bytes".
    EXPECT_EQ(first.enclosure->length, 5);
    // Index 1 is release 230, as 220 was left out and the feed's order is kept.
    EXPECT_TRUE(items->at(1).informationOnly);
    // Without a display version of its own, the item shows its version.
    EXPECT_EQ(items->at(1).displayVersion, QStringLiteral("230"));
}

// A document that can't be read as a feed gives an error, never an empty list, so a broken feed
// can't pass for one without updates.
TEST(UpdateFeedTest, RefusesWhatIsNotAFeed) {
    // The expansion is small: b is 10 times 10 letters and c is 8 times b, 800 letters in all. The
    // document is thus refused for its entities, not for the memory they would take.
    const QByteArray entityBomb =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<rss><channel><item><title>&c;</title></item></channel></rss>";
    // The entity points at a local file. The whole document has to be refused, not read with an
    // empty title.
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<rss><channel><item><title>&x;</title></item></channel></rss>";
    struct Case {
        const char* name;
        QByteArray document;
        UpdaterError::Kind kind;
    };
    // The html case is well-formed XML with the wrong root element, so parsing alone isn't enough
    // to accept a document. The last case is 2,097,152 spaces and a short root element, and it
    // must be reported as too large, not as unreadable.
    const Case cases[] = {
        {"not xml", "{\"version\": 2}", UpdaterError::Kind::feedUnreadable},
        {"html", "<html><body>hello</body></html>", UpdaterError::Kind::feedUnreadable},
        {"entity expansion", entityBomb, UpdaterError::Kind::feedUnreadable},
        {"external entity", external, UpdaterError::Kind::feedUnreadable},
        {"truncated", "<rss><channel><item><title>x", UpdaterError::Kind::feedUnreadable},
        {"2 MiB", QByteArray(2 * 1024 * 1024, ' ') + "<rss/>", UpdaterError::Kind::feedTooLarge},
    };
    for (const Case& c : cases) {
        const auto items = UpdateFeed::parse(c.document);
        ASSERT_FALSE(items.has_value()) << c.name;
        EXPECT_EQ(items.error().kind, c.kind) << c.name;
    }
}

TEST(UpdateFeedTest, BestIsTheNewestNewerThanRunningAndSkipped) {
    auto item = [](const char* version) {
        UpdateItem i;
        i.version = QString::fromLatin1(version);
        return i;
    };
    // The newest version stands neither first nor last, so taking an item by its position would
    // fail.
    const QList<UpdateItem> items{item("2.1"), item("2.3"), item("2.2"), item("1.9")};
    EXPECT_EQ(UpdateFeed::best(items, QStringLiteral("2.0"), std::nullopt)->version,
              QStringLiteral("2.3"));
    EXPECT_FALSE(UpdateFeed::best(items, QStringLiteral("2.3"), std::nullopt));
    // Skipping 2.3 also silences 2.2 and 2.1, although both are newer than the running 2.0: an
    // offer has to be newer than the skipped version too.
    EXPECT_FALSE(UpdateFeed::best(items, QStringLiteral("2.0"), QStringLiteral("2.3")));
    EXPECT_FALSE(UpdateFeed::best(items, QStringLiteral("3.0"), std::nullopt));  // no downgrade
}

class PayloadCheck : public ::testing::Test {
protected:
    // Length, digest and signature are all computed from the same bytes, so the result matches
    // them in full. The tests then spoil one field at a time, which ties each refusal to one
    // check.
    UpdateEnclosure announced(const QByteArray& bytes) {
        UpdateEnclosure e;
        e.url = QUrl(QStringLiteral("https://h.invalid/q"));
        e.length = bytes.size();
        e.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        e.signature = ReleaseFeed::sign(bytes);
        return e;
    }
    const QByteArray payload = QByteArray("#!/bin/sh\necho new\n");
    const QByteArray key = ReleaseFeed::publicKey();
};

TEST_F(PayloadCheck, AcceptsOnlyTheSignedBytesAnnounced) {
    EXPECT_TRUE(PayloadVerifier::verify(payload, announced(payload), key).has_value());

    QByteArray changed = payload;
    // Index 3 is the b of /bin, giving "#!/Xin/sh". The length stays the same, so the length check
    // can't be what catches the change.
    changed[3] = 'X';
    // Here the digest fits the changed bytes while the signature still belongs to the original
    // ones, leaving only the signature check to refuse them.
    UpdateEnclosure rehashed = announced(payload);
    rehashed.sha256 = QCryptographicHash::hash(changed, QCryptographicHash::Sha256).toHex();
    UpdateEnclosure wrongSignature = announced(payload);
    // A genuine signature by the same key, but over other bytes.
    wrongSignature.signature = ReleaseFeed::sign(changed);
    UpdateEnclosure notBase64 = announced(payload);
    notBase64.signature = "!!not base64!!";
    UpdateEnclosure noLength = announced(payload);
    noLength.length = 0;
    UpdateEnclosure noHash = announced(payload);
    noHash.sha256.clear();
    using K = UpdaterError::Kind;
    struct Case {
        const char* name;
        QByteArray bytes;
        UpdateEnclosure enclosure;
        QByteArray key;
        K kind;
    };
    // The expected kinds also fix which check reports first. The payload has 19 bytes: with one
    // more, or with only 3, the digest is wrong as well, yet the length error is the one expected.
    // Likewise a length of 0 means an incomplete release, not a download that is too long.
    const Case cases[] = {
        {"one byte changed", changed, announced(payload), key, K::digestMismatch},
        {"digest of changed bytes", changed, rehashed, key, K::signatureInvalid},
        {"wrong signature", payload, wrongSignature, key, K::signatureInvalid},
        {"signature not base64", payload, notBase64, key, K::signatureInvalid},
        {"longer", payload + "x", announced(payload), key, K::downloadTooLong},
        {"shorter", payload.left(3), announced(payload), key, K::downloadIncomplete},
        {"no length", payload, noLength, key, K::incompleteRelease},
        {"no hash", payload, noHash, key, K::incompleteRelease},
        {"no key", payload, announced(payload), QByteArray(), K::noPublicKey},
    };
    for (const Case& c : cases) {
        const auto verified = PayloadVerifier::verify(c.bytes, c.enclosure, c.key);
        ASSERT_FALSE(verified.has_value()) << c.name;
        EXPECT_EQ(verified.error().kind, c.kind) << c.name;
    }
}

TEST_F(PayloadCheck, UnpacksGzipAndRefusesBrokenStreams) {
    // Far more room than 19 bytes need even with the gzip header, so a single deflate call with
    // Z_FINISH completes the stream.
    QByteArray packed(1024, '\0');
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The cast is there because next_in is not const by default; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData()));
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    // Cut to the bytes really written, or the unused zeros would follow the gzip stream.
    packed.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);

    EXPECT_EQ(PayloadVerifier::unpack(packed).value_or(QByteArray()), payload);
    // Bytes that aren't gzip come back unchanged, so a download may be packed or plain.
    EXPECT_EQ(PayloadVerifier::unpack(payload).value_or(QByteArray()), payload);
    // A stream that ends halfway is an error and must not yield the part unpacked so far.
    EXPECT_FALSE(PayloadVerifier::unpack(packed.left(packed.size() / 2)).has_value());
}

// The crypto library is bound at the first check; when it or one of its functions is missing, no
// download passes as verified.
TEST_F(PayloadCheck, ChecksWithTheSystemCryptoLibraryBoundOnFirstUse) {
    CryptoLibrary crypto;
    ASSERT_TRUE(crypto.canVerify()) << crypto.failure().toStdString();
    EXPECT_TRUE(PayloadVerifier::verify(payload, announced(payload), key, crypto).has_value());
    // verifyEd25519 takes the raw key and the raw signature, so both are decoded here first, which
    // the verifier otherwise does itself.
    const QByteArray raw = PayloadVerifier::publicKey(key);
    const QByteArray signature = QByteArray::fromBase64(ReleaseFeed::sign(payload));
    EXPECT_TRUE(crypto.verifyEd25519(raw, signature, payload));
    EXPECT_FALSE(crypto.verifyEd25519(raw, signature, payload + "x"));
    // An Ed25519 public key has 32 bytes; one of 31 must give false.
    EXPECT_FALSE(crypto.verifyEd25519(raw.left(31), signature, payload));
}

TEST_F(PayloadCheck, AMissingCryptoLibraryOrFunctionRefusesTheUpdate) {
    struct Case {
        const char* soname;
        const char* failureNames;
    };
    // The first library can't be loaded, so the failure names the library. The second loads but
    // lacks the function, so the failure names the function.
    const Case cases[] = {
        {"libquorvel-absent.so.0", "libquorvel-absent.so.0"},
        {"libz.so.1", "EVP_PKEY_new_raw_public_key"},  // present, but not a crypto library
    };
    for (const Case& c : cases) {
        CryptoLibrary crypto(c.soname);
        EXPECT_FALSE(crypto.canVerify()) << c.soname;
        EXPECT_TRUE(crypto.failure().contains(QLatin1String(c.failureNames)))
            << crypto.failure().toStdString();
        // Bytes, digest, signature and key are all good here, so the refusal comes from the
        // library alone. Its reason has to reach the error's log text.
        const auto verified = PayloadVerifier::verify(payload, announced(payload), key, crypto);
        ASSERT_FALSE(verified.has_value()) << c.soname;
        EXPECT_EQ(verified.error().kind, UpdaterError::Kind::signatureInvalid) << c.soname;
        EXPECT_TRUE(verified.error().logText().contains(crypto.failure())) << c.soname;
    }
}

// Follows an install through its steps: a new file is created beside the old program, filled, and
// then put in its place. Staging happens in the same folder, so a folder that can't be written is
// noticed when the file is created, before anything is installed.
TEST(UpdateInstallerTest, ReplacesTheExecutableOrNothing) {
    QTemporaryDir folder;
    const QString installed = folder.filePath(QStringLiteral("quorvel"));
    QFile old(installed);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    auto next = UpdateInstaller::createBeside(installed);
    ASSERT_TRUE(next.has_value());
    // Until it is installed the staged file is private to its owner and not executable; the
    // execute permission is checked only after install.
    EXPECT_EQ((*next)->permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    (*next)->write("new program");
    ASSERT_TRUE(UpdateInstaller::install(**next, installed).has_value());
    // Destroys the staged file's object first, so the listing below shows what remains once it is
    // gone.
    next->reset();
    QFile now(installed);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), QByteArray("new program"));
    EXPECT_TRUE(now.permissions() & QFileDevice::ExeOwner);
    // Hidden files are counted too, so a leftover staging file would make this 2.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder that takes no file (as a system package's): /proc refuses even the superuser.
    const auto refused = UpdateInstaller::createBeside(QStringLiteral("/proc/quorvel"));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, UpdaterError::Kind::installFolderNotWritable);
}

// The interval goes in as seconds and the wait comes out in milliseconds. A last check one hour
// ago leaves (86400 - 3600) * 1000 = 82,800,000 ms.
TEST(UpdateScheduleTest, ChecksAboutOnceADayFromTheLastCheck) {
    const QDateTime now =
        QDateTime::fromString(QStringLiteral("2026-05-01T12:00:00Z"), Qt::ISODate);
    const qint64 day = 24 * 60 * 60;
    EXPECT_EQ(UpdateSchedule::millisecondsUntilNextCheck(std::nullopt, now, day), 0);
    EXPECT_EQ(UpdateSchedule::millisecondsUntilNextCheck(now.addSecs(-3600), now, day),
              (day - 3600) * 1000);
    // One second overdue gives 0, not a negative wait.
    EXPECT_EQ(UpdateSchedule::millisecondsUntilNextCheck(now.addSecs(-day - 1), now, day), 0);
    // A last check in the future, as after the clock was set back, means checking now; plain
    // arithmetic would wait three days.
    EXPECT_EQ(UpdateSchedule::millisecondsUntilNextCheck(now.addSecs(2 * day), now, day), 0);
}

}  // namespace
}  // namespace quorvel::test

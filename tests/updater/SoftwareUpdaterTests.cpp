// Update sessions against the loopback feed server.
#include <QProcess>

#include "tests/updater/UpdaterFixture.h"
#include "update-banner/UpdateBanner.h"
#include "updater/UpdateBannerController.h"

namespace quorvel::test {
namespace {

using Sessions = UpdaterFixture;

// The older 1.9 comes first in the feed, so the updater has to choose by version and can't simply
// take the first item.
TEST_F(Sessions, ANewerReleaseIsFoundWithItsDetails) {
    auto newer = release(QStringLiteral("2.1"));
    newer.displayVersion = QStringLiteral("2.1 (Spring)");
    newer.critical = true;
    newer.releaseNotes = QStringLiteral("https://notes.invalid/2.1");
    publish({release(QStringLiteral("1.9")), newer});
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    EXPECT_EQ(driver.item->version, QStringLiteral("2.1"));
    EXPECT_EQ(driver.item->displayVersion, QStringLiteral("2.1 (Spring)"));
    EXPECT_TRUE(driver.item->critical);
    EXPECT_EQ(driver.item->releaseNotesURL, QUrl(QStringLiteral("https://notes.invalid/2.1")));
    // checkInBackground() is the scheduled kind of check, and the state handed to the driver must
    // say that no user asked for it.
    EXPECT_FALSE(driver.state->userInitiated);
    EXPECT_EQ(driver.state->stage, 0);
    EXPECT_TRUE(updater().schedule().lastCheck().has_value());
}

// The feed holds the running version itself and an older one, so an equal version must not count
// as newer.
TEST_F(Sessions, NothingNewerIsReportedOnlyToTheUser) {
    publish({release(QStringLiteral("2.0")), release(QStringLiteral("1.0"))});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("notFound")));
    EXPECT_EQ(driver.calls, (QStringList{"userCheck", "notFound"}));
    driver.acknowledgement();
    // The session stays open until the user has acknowledged the message; dismissal follows within
    // that call.
    EXPECT_EQ(driver.calls.last(), QStringLiteral("dismiss"));

    driver.calls.clear();
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("dismiss")));
    // The list is compared whole: a background check that finds nothing shows neither a progress
    // message nor a result, and just the closing call arrives.
    EXPECT_EQ(driver.calls, QStringList{"dismiss"});
}

// Skipping is remembered in the schedule and holds back that version in background checks, while a
// check the user asks for offers it again.
TEST_F(Sessions, ASkippedVersionWaitsForTheUsersOwnCheck) {
    publish({release(QStringLiteral("2.1"))});
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::skip);
    EXPECT_EQ(updater().schedule().skippedVersion(), QStringLiteral("2.1"));
    // Skipping ends the session before reply() returns, so the next check can start without a
    // wait.
    EXPECT_FALSE(updater().isSessionActive());

    driver.calls.clear();
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("dismiss")));
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("found")));

    driver.calls.clear();
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
}

// While an offer is open, a further background check does nothing, and a check by the user brings
// the open offer to the front.
TEST_F(Sessions, OneSessionAtATime) {
    publish({release(QStringLiteral("2.1"))});
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    updater().checkInBackground();
    updater().checkForUpdates();
    // Leaves time for a wrongly started second session to reach the driver, which the counts below
    // would then show.
    QTest::qWait(50);
    EXPECT_EQ(driver.count(QStringLiteral("found")), 1);
    EXPECT_EQ(driver.count(QStringLiteral("focus")), 1);
    driver.reply(UpdateAnswer::dismiss);
    driver.reply(UpdateAnswer::install);  // a second answer counts for nothing
    EXPECT_EQ(driver.calls.last(), QStringLiteral("dismiss"));
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("downloadStarted")));
}

// Follows one update from the offer to the relaunch and pins the exact order of the callbacks.
TEST_F(Sessions, InstallingReplacesTheExecutableAndRelaunches) {
    publish({release(QStringLiteral("2.1"), QByteArray(300 * 1024, 'q'))});
    updater().checkInBackground();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("ready")));
    // "data" stands here once however many pieces the 300 KiB came in, because the driver merges a
    // run of them. These are seven calls, which is why the check at the end starts from index 7.
    EXPECT_EQ(driver.calls, (QStringList{"found", "downloadStarted", "expectedLength", "data",
                                         "extracting", "extractionProgress", "ready"}));
    EXPECT_EQ(driver.expectedLength, 300 * 1024);
    EXPECT_EQ(driver.received, 300 * 1024);
    EXPECT_EQ(installed(), QByteArray("old program"));  // nothing replaced before the answer
    driver.readyReply(UpdateAnswer::install);
    // The replacement is done by the time readyReply() returns, so nothing is waited for. The
    // relaunch is only recorded here; no program is started.
    EXPECT_EQ(installed(), QByteArray(300 * 1024, 'q'));
    EXPECT_EQ(relaunched, QStringList{installedPath()});
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_EQ(driver.calls.mid(7), (QStringList{"installing", "installed"}));
}

TEST_F(Sessions, AnInstalledUpdateChecksForTheNextOneOnItsOwn) {
    // The release is a whole program that checks for updates as the application does.
    QFile program(QStringLiteral(QUORVEL_UPDATE_CHECK_PROGRAM));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    publish({release(QStringLiteral("2.1"), program.readAll())});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("ready"), 60000));
    driver.readyReply(UpdateAnswer::install);
    ASSERT_EQ(relaunched, QStringList{installedPath()});
    EXPECT_TRUE(staged().isEmpty());  // nothing beside it that it could need

    // Relaunched, it finds the release published since.
    publish({release(QStringLiteral("2.1")), release(QStringLiteral("2.2"))});
    // The installed file is run as a real process, with the feed address, the public key, a
    // settings file of its own and 2.1 as its version. It must pass over 2.1 and report 2.2.
    QProcess next;
    next.start(installedPath(),
               {configuration.feedURL.toString(), QString::fromLatin1(configuration.publicKey),
                home.filePath(QStringLiteral("next.ini")), QStringLiteral("2.1")});
    ASSERT_TRUE(next.waitForStarted());
    // The server answers on this thread: wait with the event loop running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.state() == QProcess::NotRunning; }, 60000));
    // The exit code comes first, so that a failed run shows what the program wrote to its error
    // output.
    EXPECT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    EXPECT_EQ(next.readAllStandardOutput().trimmed(), QByteArray("found 2.2"));
}

// Each case spoils one property of an otherwise good release, so the error kind tells which check
// caught it. The offer still appears in all of them, as the faults come to light only after the
// user chooses to install.
TEST_F(Sessions, ABadDownloadIsAnErrorAndReplacesNothing) {
    using K = UpdaterError::Kind;
    struct Case {
        const char* name;
        std::function<void(ReleaseFeed::Release&)> spoil;
        K kind;
    };
    // Eleven bytes. The changed payload "new progrAm" is just as long, so in that case the length
    // agrees and the digest has to catch the difference. An announced length of 4 is exceeded by
    // the same eleven bytes.
    const QByteArray good = "new program";
    const Case cases[] = {
        {"one byte changed", [&](ReleaseFeed::Release& r) { r.payload = "new progrAm"; },
         K::digestMismatch},
        {"wrong digest", [](ReleaseFeed::Release& r) { r.sha256 = QByteArray(64, 'a'); },
         K::digestMismatch},
        {"wrong signature",
         [](ReleaseFeed::Release& r) { r.signature = ReleaseFeed::sign("other"); },
         K::signatureInvalid},
        {"signature not base64", [](ReleaseFeed::Release& r) { r.signature = QByteArray("%%%"); },
         K::signatureInvalid},
        {"longer than announced", [](ReleaseFeed::Release& r) { r.length = 4; },
         K::downloadTooLong},
        {"no length", [](ReleaseFeed::Release& r) { r.length = -1; }, K::incompleteRelease},
        {"no digest", [](ReleaseFeed::Release& r) { r.sha256 = QByteArray(); },
         K::incompleteRelease},
    };
    for (const Case& c : cases) {
        // A fresh driver drops the calls and the error of the previous case, which waitFor() would
        // otherwise find at once.
        driver = RecordingUserDriver();
        ReleaseFeed::Release r = release(QStringLiteral("2.1"), good);
        c.spoil(r);
        // The feed describes the changed payload, while the server is told to send the good one,
        // so the two disagree.
        if (r.payload != good) server.answer("/download/2.1", {200, {}, good});
        publish({r});
        updater().checkForUpdates();
        ASSERT_TRUE(waitFor(QStringLiteral("found"))) << c.name;
        driver.reply(UpdateAnswer::install);
        ASSERT_TRUE(waitFor(QStringLiteral("error"))) << c.name;
        EXPECT_EQ(driver.error->kind, c.kind) << c.name;
        EXPECT_FALSE(driver.calls.contains(QStringLiteral("ready"))) << c.name;
        EXPECT_EQ(installed(), QByteArray("old program")) << c.name;
        EXPECT_TRUE(staged().isEmpty()) << c.name;
        // The acknowledgement closes the session; without it the next case could not start its own
        // check.
        driver.acknowledgement();
        EXPECT_FALSE(updater().isSessionActive()) << c.name;
    }
}

// Two releases that must not install: one is left out when the feed is read, the other is cut off
// during its download.
TEST_F(Sessions, AnHttpDownloadIsRefusedAndAnEndlessOneStops) {
    ReleaseFeed::Release plain = release(QStringLiteral("2.1"));
    // Only the scheme changes; the rest of the release stays valid, so the address alone must rule
    // it out.
    plain.enclosureUrl.replace(QStringLiteral("https:"), QStringLiteral("http:"));
    plain.informationOnly = false;
    ReleaseFeed::Release endless = release(QStringLiteral("2.2"));
    server.answer(
        "/download/2.2",
        {200, {}, QByteArray(64 * 1024, 'z'), LoopbackHttpsServer::Route::Mode::floodForever});

    publish({plain});  // an http download is no release at all
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("notFound")));
    driver.acknowledgement();

    publish({endless});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("error")));
    // The flood names no length of its own, so it is the length announced in the feed that ends
    // it. This holds for a small release too, long before any general limit on size.
    EXPECT_EQ(driver.error->kind, UpdaterError::Kind::downloadTooLong);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_EQ(installed(), QByteArray("old program"));
}

// When the program can't be replaced where it stands, the error carries the release's page so that
// the user can fetch the update by hand.
TEST_F(Sessions, AReadOnlyInstallFolderOffersTheReleasePage) {
    // /proc takes no new files even from root, so the folder is unwritable whichever account runs
    // the tests.
    configuration.installedExecutable = QStringLiteral("/proc/quorvel");
    ReleaseFeed::Release r = release(QStringLiteral("2.1"));
    r.link = QStringLiteral("https://quorvel.invalid/2.1");
    publish({r});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    // The download would wait beside the program: nothing is fetched where it cannot go.
    driver.reply(UpdateAnswer::install);
    // Checked without waiting: the folder is tested inside reply(), before any request is sent.
    ASSERT_EQ(driver.calls.last(), QStringLiteral("error"));
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("downloadStarted")));
    EXPECT_EQ(driver.error->kind, UpdaterError::Kind::installFolderNotWritable);
    EXPECT_EQ(driver.error->releasePage, QUrl(QStringLiteral("https://quorvel.invalid/2.1")));
    EXPECT_TRUE(relaunched.isEmpty());
    EXPECT_TRUE(staged().isEmpty());
}

TEST_F(Sessions, BadFeedsAreClearErrors) {
    // The entity would expand to just ten letters, so the limit on the feed's size plays no part
    // in this refusal.
    const QByteArray entities =
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\">]>"
        "<rss><channel><item><title>&a;</title></item></channel></rss>";
    struct Case {
        const char* name;
        LoopbackHttpsServer::Route response;
        UpdaterError::Kind kind;
    };
    // The 2 MiB body is finite and the endless one is not, so the size limit has to act while data
    // arrives and can't wait for the end. Both are blanks, yet the size is reported and not the
    // missing XML.
    const Case cases[] = {
        {"not xml", {200, {}, "not a feed"}, UpdaterError::Kind::feedUnreadable},
        {"2 MiB", {200, {}, QByteArray(2 * 1024 * 1024, ' ')}, UpdaterError::Kind::feedTooLarge},
        {"endless",
         {200, {}, QByteArray(64 * 1024, ' '), LoopbackHttpsServer::Route::Mode::floodForever},
         UpdaterError::Kind::feedTooLarge},
        {"entities", {200, {}, entities}, UpdaterError::Kind::feedUnreadable},
        {"server error", {500, {}, "oops"}, UpdaterError::Kind::network},
    };
    for (const Case& c : cases) {
        driver = RecordingUserDriver();
        server.answer("/feed", c.response);
        updater().checkForUpdates();
        ASSERT_TRUE(waitFor(QStringLiteral("error"))) << c.name;
        EXPECT_EQ(driver.error->kind, c.kind) << c.name;
        // Closes the failed session, so that the check of the next case isn't taken for a second
        // one during it.
        driver.acknowledgement();
    }
}

TEST_F(Sessions, VersionsWithHugeNumbersCompareWithoutOverflow) {
    // The second part has 40 digits, while a 64-bit integer holds 19 or 20. It must still count as
    // greater than the 0 in the running 2.0.
    publish({release(QStringLiteral("2.1234567890123456789012345678901234567890"))});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
}

TEST_F(Sessions, AnHttpFeedAddressFailsTheStartWithOneLogLine) {
    configuration.feedURL = QUrl(QStringLiteral("http://127.0.0.1/feed"));
    // A message handler is a plain function pointer, so its lambda can't capture anything; a
    // static list is what it can reach. It is cleared because it keeps its content when the test
    // is repeated in one process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    UpdateBannerController controller(true, banner, std::make_unique<RecordingUserDriver>(),
                                      configuration, network, *settings);
    // The old handler returns before the expectations, so messages logged from here on go their
    // usual way and don't end up in the list.
    qInstallMessageHandler(previous);
    // Comparing the whole list proves that there was exactly one line, besides checking its text.
    EXPECT_EQ(logged, QStringList{"UpdateBannerController: the updater failed to start: The update "
                                  "feed address doesn’t use https."});
    // The controller is still built and can be asked for its updater, which has simply not
    // started.
    EXPECT_FALSE(controller.updater().isStarted());
}

}  // namespace
}  // namespace quorvel::test

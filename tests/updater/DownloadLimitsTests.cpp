// How large and how slow a check or a download may be: the largest release accepted, memory
// that stays flat for a large one, and deadlines that end a server's trickle so that scheduled
// checks go on.
#include <QCryptographicHash>
#include <QFile>

#include "tests/updater/UpdaterFixture.h"

namespace quorvel::test {
namespace {

// Byte counts below are built from this. It is a qint64, so a product such as 600 * mebibyte is
// worked out in 64 bits.
constexpr qint64 mebibyte = 1024 * 1024;

// A field of /proc/self/status, in KiB.
qint64 statusKiB(const QByteArray& field) {
    // Yields -1 when the file can't be opened or has no such field. A matching line has the shape
    // "VmRSS:", a tab and padding, a number, then "kB". Cutting off the name and colon, trimming
    // and splitting at spaces leaves the number in front.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon makes the whole name match, so a field whose name merely begins with the same
        // letters is passed over.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

using Limits = UpdaterFixture;

// The refusal has to come from the length the feed announces. The route would flood without end if
// it were asked, and the test shows that it is never asked.
TEST_F(Limits, AReleaseAboveTheLargestAcceptedIsRefusedBeforeItsDownload) {
    ReleaseFeed::Release huge = release(QStringLiteral("2.1"));
    huge.length = 600 * mebibyte;
    server.answer(
        "/download/2.1",
        {200, {}, QByteArray(64 * 1024, 'z'), LoopbackHttpsServer::Route::Mode::floodForever});
    publish({huge});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("error")));
    EXPECT_EQ(driver.error->kind, UpdaterError::Kind::payloadTooLarge);
    EXPECT_EQ(driver.error->message(banner.texts()),
              QStringLiteral("The update is too large to download."));
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("downloadStarted")));
    // The server records a request as soon as its head is read, before it answers, so this also
    // rules out a download that was begun and then dropped.
    for (const LoopbackHttpsServer::Request& request : server.requests)
        EXPECT_NE(request.path, QByteArray("/download/2.1"));
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_EQ(installed(), QByteArray("old program"));
}

TEST_F(Limits, ALargeReleaseInstallsWithFlatMemory) {
    // 200 MiB of a program: a short head, then a hole the file system gives as zeros.
    const QString payloadPath = home.filePath(QStringLiteral("payload"));
    const qint64 size = 200 * mebibyte;
    {
        QFile payload(payloadPath);
        ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
        payload.write("#!/bin/sh\necho 2.1\n");
        // Growing the file writes no data, so the 200 MiB take next to no room on disk where the
        // file system supports holes.
        ASSERT_TRUE(payload.resize(size));
    }
    ReleaseFeed::Release large = release(QStringLiteral("2.1"), QByteArray());
    {
        QFile payload(payloadPath);
        ASSERT_TRUE(payload.open(QIODevice::ReadOnly));
        // Mapping lets the digest and signature be computed without a 200 MiB buffer.
        // fromRawData() doesn't copy, so `bytes` is valid only until unmap(); the digest and
        // signature are arrays of their own and outlive it.
        uchar* mapped = payload.map(0, size);
        ASSERT_TRUE(mapped);
        const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
        large.length = size;
        large.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        large.signature = ReleaseFeed::sign(bytes);
        payload.unmap(mapped);
    }
    LoopbackHttpsServer::Route served;
    served.bodyFile = payloadPath;
    server.answer("/download/2.1", served);
    publish({large});

    // The high-water mark starts again from what is resident now.
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
        // Writing 5 sets VmHWM back to the current VmRSS. Otherwise the peak would still count the
        // pages of the mapping read above. The write is buffered, and it is the closing of the
        // file at the end of this block that surely delivers it before the first reading.
        clear.write("5");
    }
    const qint64 before = statusKiB("VmRSS");
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("ready"), 120000)) << driver.calls.join(' ').toStdString();
    driver.readyReply(UpdateAnswer::install);
    ASSERT_EQ(driver.calls.last(), QStringLiteral("installed"));
    const qint64 peak = statusKiB("VmHWM");
    // Both readings are in KiB, so the bound is 64 MiB, under a third of the 200 MiB body. Holding
    // the body whole in memory at any point would break it.
    EXPECT_LE(peak - before, 64 * 1024)
        << "resident before: " << before << " KiB, peak: " << peak << " KiB";
    EXPECT_EQ(QFileInfo(installedPath()).size(), size);
    EXPECT_TRUE(staged().isEmpty());
}

TEST_F(Limits, ATricklingFeedEndsAndTheNextScheduledCheckRuns) {
    // A byte comes every 300 ms, so the connection is never silent for long, and about five bytes
    // arrive before the 1500 ms are over. Only a limit on the whole fetch can end it.
    configuration.feedDeadlineMs = 1500;
    configuration.checkIntervalSeconds = 1;
    configuration.firstCheckDelayMs = 100;
    server.answer("/feed", {200, {}, "<", LoopbackHttpsServer::Route::Mode::trickleForever, 300});

    // The user hears that the server could not be reached.
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("error"), 10000));
    EXPECT_EQ(driver.error->kind, UpdaterError::Kind::network);
    EXPECT_EQ(driver.error->message(banner.texts()),
              QStringLiteral("The update server couldn’t be reached."));
    driver.acknowledgement();

    // A scheduled check ends the same way, and the one after it runs.
    server.requests.clear();
    // Both records start empty, so what is counted below comes from the scheduled checks and not
    // from the user's.
    driver.calls.clear();
    ASSERT_FALSE(updater().start());
    // A second request shows that the first scheduled check ended, since one session runs at a
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= 2; }, 15000));
    // The same failure that the user was told of above stays silent when no user asked for the
    // check.
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("error")));
}

TEST_F(Limits, ADownloadSlowerThanTheMinimumRateEnds) {
    // One byte every 300 ms is two or three bytes in an 800 ms window, far below a rate of 10 KiB.
    // The 512 KiB announced are never reached, so the download can't end by being complete or too
    // long.
    configuration.minimumDownloadRate = 10 * 1024;
    configuration.downloadRateWindowMs = 800;
    ReleaseFeed::Release slow = release(QStringLiteral("2.1"), QByteArray(512 * 1024, 'q'));
    server.answer("/download/2.1",
                  {200, {}, "q", LoopbackHttpsServer::Route::Mode::trickleForever, 300});
    publish({slow});
    updater().checkForUpdates();
    ASSERT_TRUE(waitFor(QStringLiteral("found")));
    driver.reply(UpdateAnswer::install);
    ASSERT_TRUE(waitFor(QStringLiteral("error"), 10000));
    EXPECT_EQ(driver.error->kind, UpdaterError::Kind::network);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_EQ(installed(), QByteArray("old program"));
}

}  // namespace
}  // namespace quorvel::test

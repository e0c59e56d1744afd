/*
 * Checks when a loader fetches its feeds, what it accepts, what it writes to the cache folder and
 * which feed it then offers. The fixture supplies a settable clock, scripted answers for each
 * address and a record of the requests sent, so no test here needs a network. A refresh first asks
 * whether a check is due, then tries the feeds in order until one answers usefully; the body and
 * its meta file are stored, and current reads them back. Because a failed check counts as well,
 * tests move the clock or clear the folder before they refresh again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <nlohmann/json.hpp>

#include "more-apps/MoreAppsValidator.h"
#include "tests/more-apps/FeedFixtures.h"
#include "tests/more-apps/LoaderFixture.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel::test {
namespace {

using Meta = MoreAppsLoader::Meta;

class MoreAppsLoaderTest : public LoaderFixture {};

// Due means no recorded check, one at least 86400 seconds old, or one in the future. The last case
// keeps a clock that was once set ahead from blocking checks until that date comes round.
TEST_F(MoreAppsLoaderTest, DueADayAfterTheLastCheckOrWhenTheClockWentBack) {
    EXPECT_TRUE(loader().isDue());
    const std::vector<std::pair<qint64, bool>> cases = {
        {86399, false}, {86400, true}, {0, false}, {-1, true}};
    for (const auto& [age, due] : cases) {
        // The age is subtracted from the clock, so -1 puts the last check one second ahead of now.
        writeMeta(Meta{.checkedAt = clock_.addSecs(-age)});
        EXPECT_EQ(loader().isDue(), due) << age;
    }
    // A meta file without a check time, here with a validator alone, counts as never checked.
    writeMeta(Meta{.etag = QStringLiteral("\"x\"")});
    EXPECT_TRUE(loader().isDue());
    QFile damaged(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.meta.json")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The check time is stored as a number, so text in its place makes the whole meta file
    // unreadable and a fetch due.
    damaged.write(R"({"checkedAt":"yesterday"})");
    damaged.close();
    EXPECT_FALSE(loader().readMeta());
    EXPECT_TRUE(loader().isDue());
}

// Ten seconds after a check nothing may happen: no request, no rewritten meta file and no cache
// file.
TEST_F(MoreAppsLoaderTest, NotDueTouchesNothing) {
    writeMeta(Meta{.checkedAt = clock_.addSecs(-10)});
    const QByteArray before = loader().readMeta()->toJson();
    EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(loader().readMeta()->toJson(), before);
    EXPECT_FALSE(cacheBytes());
}

TEST_F(MoreAppsLoaderTest, AFetchedFeedIsCachedByteForByteWithItsValidators) {
    // Odd spacing shows the body is kept as received, not written anew.
    const QByteArray body = "  " + documentOf(validFeed(3)) + "\n";
    // The header names differ in case on purpose: the lookup has to find both "etag" and
    // "Last-Modified".
    answers_[v2] =
        ok(body, {{"etag", "\"v1\""}, {"Last-Modified", "Mon, 01 Jun 2026 10:00:00 GMT"}});
    EXPECT_EQ(loader().refreshIfDue(), validFeed(3));
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].accept, "application/json");
    EXPECT_FALSE(sent_[0].ifNoneMatch);
    EXPECT_EQ(cacheBytes(), body);

    QFile file(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.meta.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const nlohmann::json written = nlohmann::json::parse(file.readAll().toStdString());
    // The stored time counts seconds from the start of 2001 in UTC, which is 978307200 less than
    // Unix time. Reading it with the other epoch would shift a check by 31 years and upset isDue.
    const double since2001 = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).secsTo(clock_);
    EXPECT_EQ(written, nlohmann::json({{"etag", "\"v1\""},
                                       {"lastModified", "Mon, 01 Jun 2026 10:00:00 GMT"},
                                       {"checkedAt", since2001},
                                       {"url", v2.toStdString()}}));
    EXPECT_EQ(loader().current().source, MoreAppsSource::cache);
    EXPECT_FALSE(loader().isDue());
}

// A 304 confirms the cached copy: refreshIfDue gives nothing because there is no new feed, the
// body and validators stay, and the check time moves to now.
TEST_F(MoreAppsLoaderTest, TheNextDayAskConditionallyAndNotModifiedChangesOnlyTheCheck) {
    const QByteArray body = documentOf(validFeed(2));
    answers_[v2] =
        ok(body, {{"ETag", "\"v1\""}, {"Last-Modified", "Mon, 01 Jun 2026 10:00:00 GMT"}});
    ASSERT_TRUE(loader().refreshIfDue());
    // One day is exactly 86400 seconds, the first moment at which a check is due again.
    clock_ = clock_.addDays(1);
    answers_[v2] = status(304);
    // The second feed has a usable answer ready, so a single request shows that the 304 ended the
    // round and was not taken for a failure.
    answers_[v1] = ok(documentOf(validFeed(1)));
    sent_.clear();
    EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    ASSERT_EQ(sent_.size(), 1u);  // the second feed is not tried
    EXPECT_EQ(sent_[0].ifNoneMatch, "\"v1\"");
    EXPECT_EQ(sent_[0].ifModifiedSince, "Mon, 01 Jun 2026 10:00:00 GMT");
    EXPECT_EQ(cacheBytes(), body);
    const Meta after = *meta();
    EXPECT_EQ(after.checkedAt, clock_);
    EXPECT_EQ(after.etag, QStringLiteral("\"v1\""));
    EXPECT_EQ(after.url, v2);
}

// Validators may be sent only if the cached body is usable and came from the same address.
// Otherwise a 304 would confirm a copy the loader does not have.
TEST_F(MoreAppsLoaderTest, UnconditionalWithoutAUsableCacheOrForAnotherFeed) {
    const Meta validators{.etag = QStringLiteral("\"e\""),
                          .lastModified = QStringLiteral("yesterday"),
                          .checkedAt = clock_.addDays(-2),
                          .url = v2};
    struct Case {
        const char* what;
        // Without a value no cache file is written for the case.
        std::optional<QByteArray> cache;
        QString metaURL;
    };
    const std::vector<Case> cases = {
        {"no cache", std::nullopt, v2},
        {"damaged cache", QByteArray("{\"schema\":1"), v2},
        {"cache over 200 entries", documentOf(validFeed(201)), v2},
        {"meta names the other feed", documentOf(validFeed(1)), v1},
    };
    for (const Case& c : cases) {
        // Clears what the previous case stored; its fresh check time would otherwise make this
        // refresh not due.
        QDir(cacheDirectory()).removeRecursively();
        if (c.cache) writeCache(*c.cache);
        Meta old = validators;
        old.url = c.metaURL;
        writeMeta(old);
        sent_.clear();
        answers_[v2] = status(304);  // a 304 to a plain request is a failure
        answers_[v1] = ok(documentOf(validFeed(1)));
        EXPECT_EQ(loader().refreshIfDue(), validFeed(1)) << c.what;
        // The first request goes out without validators and its 304 is refused, so the second feed
        // is asked and supplies the result.
        ASSERT_EQ(sent_.size(), 2u) << c.what;
        EXPECT_FALSE(sent_[0].ifNoneMatch) << c.what;
        EXPECT_FALSE(sent_[0].ifModifiedSince) << c.what;
    }
}

// The limit belongs to the feed that answers: 60 entries pass on the second feed and 61 do not,
// while the same 61 pass on the first. A refused document leaves the cached one in place.
TEST_F(MoreAppsLoaderTest, EachFeedIsJudgedByItsOwnLimit) {
    // The first feed times out; the second answers with at most 60 entries.
    answers_[v1] = ok(documentOf(validFeed(60)));
    EXPECT_EQ(loader().refreshIfDue(), validFeed(60));
    EXPECT_EQ(cacheBytes(), documentOf(validFeed(60)));
    EXPECT_EQ(meta()->url, v1);

    clock_ = clock_.addDays(1);
    answers_[v1] = ok(documentOf(validFeed(61)));
    EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    EXPECT_EQ(cacheBytes(), documentOf(validFeed(60)));

    clock_ = clock_.addDays(1);
    answers_[v2] = ok(documentOf(validFeed(61)));
    EXPECT_EQ(loader().refreshIfDue(), validFeed(61));
    EXPECT_EQ(meta()->url, v2);
}

// The address that finally answered is checked, not just the one asked for: another host fails,
// and so does the right host over plain http, although status and body are fine.
TEST_F(MoreAppsLoaderTest, AnAnswerFromElsewhereFails) {
    const QByteArray body = documentOf(validFeed(1));
    for (const char* finalAddress : {"https://evil.test/mac/more-apps-2.json",
                                     "http://kestrelworks.test/mac/more-apps-2.json"}) {
        // The folder must be emptied for each address. The failed check before it was recorded,
        // and a refresh that is not due also gives nothing, so the test would pass without
        // testing.
        QDir(cacheDirectory()).removeRecursively();
        answers_[v2] = [&](const HttpRequest&) -> std::expected<MoreAppsReply, QString> {
            MoreAppsReply reply;
            reply.body = body;
            reply.status = 200;
            reply.url = QUrl(QString::fromLatin1(finalAddress));
            return reply;
        };
        EXPECT_EQ(loader().refreshIfDue(), std::nullopt) << finalAddress;
        EXPECT_FALSE(cacheBytes()) << finalAddress;
    }
    // Not over HTTP, or another status, fails too.
    for (const Answer& answer : {status(201), status(302), status(500)}) {
        QDir(cacheDirectory()).removeRecursively();
        answers_[v2] = answer;
        EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    }
}

// A validator is dropped when it is over 200 characters, has characters outside ASCII or a control
// character, or is empty. The feed itself is still accepted.
TEST_F(MoreAppsLoaderTest, OnlyUsableValidatorsAreKept) {
    writeMeta(Meta{.etag = QStringLiteral("\"old\""),
                   .lastModified = QStringLiteral("old date"),
                   .checkedAt = clock_.addDays(-2),
                   .url = v2});
    const std::vector<QByteArray> unusable = {QByteArray(201, 'e'), "caf\xc3\xa9", "a\tb", ""};
    for (const QByteArray& etag : unusable) {
        // The previous round recorded a check at the old time, so the clock has to move for the
        // next one to be due.
        clock_ = clock_.addDays(2);
        answers_[v2] = ok(documentOf(validFeed(1)), {{"ETag", etag}});
        ASSERT_TRUE(loader().refreshIfDue());
        EXPECT_EQ(meta()->etag, std::nullopt) << etag.toStdString();
        // The new answer has no Last-Modified header, and the old date must go with the old body:
        // kept, it would describe a document that is no longer cached.
        EXPECT_EQ(meta()->lastModified, std::nullopt);
    }
    // The boundary from the other side: 200 characters are kept, and the header is found whatever
    // the case of its name.
    EXPECT_EQ(MoreAppsLoader::headerValue(
                  "etag", MoreAppsReply{.headers = {{"ETag", QByteArray(200, 'e')}}}),
              QString(200, QLatin1Char('e')));
}

// A round in which both feeds fail still moves the check time, so a server that is down is asked
// once a day and not at each start. The validators and the address stay, since the cached body
// they describe has not changed.
TEST_F(MoreAppsLoaderTest, WhenEveryFeedFailsTheCheckStillCounts) {
    const Meta old{.etag = QStringLiteral("\"e\""),
                   .lastModified = QStringLiteral("then"),
                   .checkedAt = clock_.addDays(-3),
                   .url = v2};
    writeMeta(old);
    EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    EXPECT_EQ(sent_.size(), 2u);
    Meta expected = old;
    expected.checkedAt = clock_;
    EXPECT_EQ(meta(), expected);
    EXPECT_FALSE(loader().isDue());
    EXPECT_EQ(loader().refreshIfDue(), std::nullopt);
    // Still two requests: the second refresh was not due and sent nothing.
    EXPECT_EQ(sent_.size(), 2u);
}

// Storing is secondary: the caller gets the fetched feed even if it cannot be written.
TEST_F(MoreAppsLoaderTest, AFeedThatCannotBeCachedIsStillReturned) {
    // The cache file's place is taken by a folder.
    QDir().mkpath(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.json")));
    writeMeta(Meta{.etag = QStringLiteral("\"old\""), .url = v1});
    answers_[v2] = ok(documentOf(validFeed(2)), {{"ETag", "\"new\""}});
    EXPECT_EQ(loader().refreshIfDue(), validFeed(2));
    // The meta file keeps its old validator and address when the body was not stored. With the new
    // ones the next request could earn a 304 for a body that is not on disk.
    EXPECT_EQ(meta()->etag, QStringLiteral("\"old\""));
    EXPECT_EQ(meta()->url, v1);
    bundled_ = documentOf(validFeed(1));
    EXPECT_EQ(loader().current().source, MoreAppsSource::bundled);

    // The cache folder itself cannot be made: a file stands where a parent folder belongs.
    MoreAppsLoader blocked = loader();
    QFile blocker(QString::fromStdString((temp_ / "file").string()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    blocked.cacheDirectory = blocker.fileName() + QStringLiteral("/MoreApps");
    // With no folder neither the body nor the check can be recorded, so the fetch succeeds and
    // stays due.
    EXPECT_EQ(blocked.refreshIfDue(), validFeed(2));
    EXPECT_TRUE(blocked.isDue());
}

// The cache wins whenever it decodes, even with fewer entries than the bundled feed. A damaged
// cache falls through to the bundled feed, and a bundled feed over 200 entries leaves no source at
// all.
TEST_F(MoreAppsLoaderTest, CurrentPrefersTheCacheThenTheFallbackFeed) {
    EXPECT_EQ(loader().current().source, MoreAppsSource::none);
    EXPECT_EQ(loader().current().feed, std::nullopt);
    bundled_ = documentOf(validFeed(2));
    EXPECT_EQ(loader().current().source, MoreAppsSource::bundled);
    EXPECT_EQ(loader().current().feed, validFeed(2));
    writeCache(documentOf(validFeed(1)));
    EXPECT_EQ(loader().current().source, MoreAppsSource::cache);
    EXPECT_EQ(loader().current().feed, validFeed(1));
    writeCache("not json");
    EXPECT_EQ(loader().current().source, MoreAppsSource::bundled);
    bundled_ = documentOf(validFeed(201));
    EXPECT_EQ(loader().current().source, MoreAppsSource::none);
}

TEST_F(MoreAppsLoaderTest, AnUnreadableMetaFileMakesAFetchDue) {
    // A folder where the meta file belongs reads as no meta and cannot be written over.
    QDir().mkpath(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.meta.json")));
    EXPECT_TRUE(loader().isDue());
    answers_[v2] = ok(documentOf(validFeed(1)));
    EXPECT_EQ(loader().refreshIfDue(), validFeed(1));
    EXPECT_EQ(cacheBytes(), documentOf(validFeed(1)));
    // The check could not be written down, so the loader asks again next time although the body
    // was cached.
    EXPECT_TRUE(loader().isDue());
}

// An empty feed list is no error: feedURL falls back to the default address, the refresh sends
// nothing, and the stored meta holds the check time alone.
TEST_F(MoreAppsLoaderTest, WithoutFeedsOnlyTheCheckIsRecorded) {
    MoreAppsLoader none = loader();
    none.feeds.clear();
    EXPECT_EQ(none.feedURL(), MoreAppsLoader::defaultFeedURL());
    EXPECT_EQ(none.refreshIfDue(), std::nullopt);
    EXPECT_EQ(none.readMeta(), Meta{.checkedAt = clock_});
    EXPECT_TRUE(sent_.empty());
}

TEST(MoreAppsLoaderDefaultsTest, AddressesFolderAndFallbackFeed) {
    EXPECT_EQ(MoreAppsLoader::v2FeedURL().toString().toStdString(),
              "https://kestrelworks.test/mac/more-apps-2.json");
    // The order is the order of trying, and the number beside each address is the most entries
    // accepted from it.
    EXPECT_EQ(MoreAppsLoader::defaultFeeds(),
              (std::vector<MoreAppsFeedSource>{{MoreAppsLoader::v2FeedURL(), 200},
                                               {MoreAppsLoader::v1FeedURL(), 60}}));
    TempFolder home;
    EnvironmentGuard environment;
    // Points the cache root into a temporary folder, so the expected paths do not depend on the
    // user's home.
    environment.set("XDG_CACHE_HOME", home.path().string());
    const QString before = QGuiApplication::desktopFileName();
    // Without a desktop file name the folder is called ArboletKit; with one, it is named after the
    // application, which keeps two applications from sharing a cache.
    QGuiApplication::setDesktopFileName(QString());
    EXPECT_EQ(MoreAppsLoader::defaultCacheDirectory().toStdString(),
              (home / "ArboletKit/MoreApps").string());
    QGuiApplication::setDesktopFileName(QStringLiteral("test.kestrelworks.quorvel"));
    EXPECT_EQ(MoreAppsLoader::defaultCacheDirectory().toStdString(),
              (home / "test.kestrelworks.quorvel/MoreApps").string());
    // The name belongs to the whole process, so it is put back for the tests that follow.
    QGuiApplication::setDesktopFileName(before);

    // The package's own fallback feed validates and lists the application itself.
    const std::optional<QByteArray> bundled = MoreAppsLoader::bundledData();
    ASSERT_TRUE(bundled);
    const MoreAppsFeed feed = MoreAppsValidator::decode(*bundled, MoreAppsValidator::maxAppsV2);
    EXPECT_GE(feed.apps.size(), 3u);
    EXPECT_EQ(str(feed.apps.front().id), "quorvel");
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

// The cache folder is anyone's who can write there: what stands in place of its files never
// holds the loader up. A named pipe nobody writes to would block a plain open for ever.
TEST_F(MoreAppsLoaderTest, WhatIsNoRegularFileInTheCacheIsPassedOver) {
    bundled_ = documentOf(validFeed(2));
    QDir().mkpath(cacheDirectory());
    const QString cache = QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.json"));
    const QString meta = QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.meta.json"));
    // Both files are replaced by pipes, because the cache and the meta file are read separately
    // and either read could block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cache).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(meta).constData(), 0600), 0);
    const MoreAppsLoader::Current current = loader().current();
    EXPECT_EQ(current.source, MoreAppsSource::bundled);
    EXPECT_EQ(current.feed, validFeed(2));
    EXPECT_FALSE(loader().readMeta());
    EXPECT_TRUE(loader().isDue());

    // A folder in place of the cache, and a cache file larger than any feed, likewise.
    QFile::remove(cache);
    ASSERT_TRUE(QDir().mkpath(cache));
    EXPECT_EQ(loader().current().source, MoreAppsSource::bundled);
    QDir(cache).removeRecursively();
    // Spaces after a JSON document are legal, so this cache would decode; it is its size alone,
    // above maxBytes, that rules it out.
    writeCache(documentOf(validFeed(3)) + QByteArray(MoreAppsValidator::maxBytes, ' '));
    EXPECT_EQ(loader().current().source, MoreAppsSource::bundled);
}

}  // namespace
}  // namespace quorvel::test

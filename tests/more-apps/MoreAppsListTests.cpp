/*
 * Tests MoreAppsList: which entries it shows, where its first feed comes from, when it signals,
 * and how a refresh works. A list starts from the static memory, the cache or the bundled feed,
 * and a refresh with network permission can replace that feed and fill the memory for later lists.
 * LoaderFixture supplies files and replies, so the tests control both ends.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "more-apps/MoreAppsList.h"
#include "tests/menus/TestApplication.h"
#include "tests/more-apps/FeedFixtures.h"
#include "tests/more-apps/LoaderFixture.h"

namespace quorvel::test {
namespace {

// The `true` selects a build outside the App Store; the store configuration below passes false.
// Network permission is off unless a test asks for it.
MoreAppsConfig direct(std::optional<QString> bundleID = std::nullopt, bool network = false) {
    return MoreAppsConfig(QStringLiteral("quorvel"), std::nullopt, true, std::move(bundleID),
                          network);
}

MoreAppsEntry entryAt(const QString& id, const QString& url,
                      std::optional<QString> bundleId = std::nullopt) {
    MoreAppsEntry entry = validEntry(id);
    entry.url = url;
    entry.bundleId = std::move(bundleId);
    return entry;
}

QStringList ids(const std::vector<MoreAppsEntry>& entries) {
    QStringList result;
    for (const MoreAppsEntry& entry : entries) result << entry.id;
    return result;
}

class MoreAppsListTest : public LoaderFixture, public WithApplication {
public:
    // The memory is static and outlives the lists, so it is cleared on both sides of a test to
    // keep one feed from leaking into the next.
    void SetUp() override { MoreAppsList::memory().reset(); }
    void TearDown() override { MoreAppsList::memory().reset(); }
};

TEST(MoreAppsListFilterTest, HidesTheHostAndInAnAppStoreBuildEverythingElseThanTheStore) {
    // The first entry is the host by id although its bundle differs, and the second is the host by
    // bundle although its id differs. Either match is enough to hide an entry.
    const std::vector<MoreAppsEntry> entries = {
        entryAt("quorvel", "https://kestrelworks.test/q", "other.id"),
        entryAt("same-bundle", "https://kestrelworks.test/s", "test.kestrelworks.quorvel"),
        entryAt("no-bundle", "https://kestrelworks.test/n"),
        entryAt("store-caps", "https://APPS.APPSTORE.TEST/app/x"),
        entryAt("store-sub", "https://eu.apps.appstore.test/app/x"),
        entryAt("shop", "https://x.shop.test/buy"),
        entryAt("broken", "not a link"),
    };
    const QString bundle = QStringLiteral("test.kestrelworks.quorvel");
    EXPECT_EQ(ids(MoreAppsList::visible(entries, direct(bundle))),
              (QStringList{"no-bundle", "store-caps", "store-sub", "shop", "broken"}));
    // Without a bundle identifier in the configuration, "same-bundle" shows again. Entries that
    // have none either must stay visible: two missing identifiers are not a match.
    EXPECT_EQ(
        ids(MoreAppsList::visible(entries, direct())),
        (QStringList{"same-bundle", "no-bundle", "store-caps", "store-sub", "shop", "broken"}));
    const MoreAppsConfig store(QStringLiteral("quorvel"), std::nullopt, false, bundle, false);
    // The store's subdomain and the broken address are dropped too, as an entry must pass the
    // exact host check to stay.
    EXPECT_EQ(ids(MoreAppsList::visible(entries, store)), (QStringList{"store-caps"}));
}

TEST(MoreAppsListFilterTest, ConfigurationAndNetworkPermission) {
    EXPECT_EQ(str(direct().utmSource), "quorvel");
    EXPECT_EQ(str(MoreAppsConfig("a", QStringLiteral("b"), true, std::nullopt, false).utmSource),
              "b");
    EXPECT_TRUE(MoreAppsNetwork::allowed(false, false));
    // Of the four combinations, a first argument of true with a second of false is the one that
    // forbids access.
    EXPECT_FALSE(MoreAppsNetwork::allowed(true, false));
    EXPECT_TRUE(MoreAppsNetwork::allowed(true, true));
    EXPECT_TRUE(MoreAppsNetwork::allowed(false, true));
}

TEST_F(MoreAppsListTest, StartsFromTheCacheOrTheFallbackFeedAndFillsTheMemory) {
    // The feed holds nothing but the host, so the list is empty while its source is still bundled:
    // the source tells where the feed came from, not whether anything is shown.
    MoreAppsFeed onlyHost = validFeed(1);
    onlyHost.apps[0].id = QStringLiteral("quorvel");
    bundled_ = documentOf(onlyHost);
    MoreAppsList fromBundle(direct(), loader(), true);
    EXPECT_TRUE(fromBundle.apps().empty());
    EXPECT_EQ(fromBundle.source(), MoreAppsSource::bundled);
    ASSERT_TRUE(MoreAppsList::memory());
    EXPECT_EQ(MoreAppsList::memory()->second, MoreAppsSource::bundled);

    // A later list with the memory starts from it without looking at the files.
    writeCache(documentOf(validFeed(2)));
    MoreAppsList fromMemory(direct(), loader(), true);
    EXPECT_EQ(fromMemory.source(), MoreAppsSource::bundled);
    EXPECT_TRUE(fromMemory.apps().empty());

    // Without the memory, the files count and the memory is left alone.
    MoreAppsList fromCache(direct(), loader(), false);
    // The bundled feed is still set here, so this also shows that the cache comes before it.
    EXPECT_EQ(fromCache.source(), MoreAppsSource::cache);
    EXPECT_EQ(ids(fromCache.apps()), (QStringList{"app-0", "app-1"}));
    EXPECT_EQ(MoreAppsList::memory()->second, MoreAppsSource::bundled);

    bundled_.reset();
    QDir(cacheDirectory()).removeRecursively();
    MoreAppsList empty(direct(), loader(), false);
    EXPECT_EQ(empty.source(), MoreAppsSource::none);
}

TEST_F(MoreAppsListTest, NotifiesOnlyOfRealChanges) {
    MoreAppsList list(direct(), loader(), false);
    QSignalSpy apps(&list, &MoreAppsList::appsChanged);
    QSignalSpy source(&list, &MoreAppsList::sourceChanged);
    // The list starts empty with no source. The first call changes both apps and source, the
    // second changes neither, and the third changes the source alone, giving 1 and 2 signals in
    // the end.
    list.apply(validFeed(2), MoreAppsSource::cache);
    list.apply(validFeed(2), MoreAppsSource::cache);
    EXPECT_EQ(apps.count(), 1);
    EXPECT_EQ(source.count(), 1);
    list.apply(validFeed(2), MoreAppsSource::network);
    EXPECT_EQ(apps.count(), 1);
    EXPECT_EQ(source.count(), 2);
}

TEST_F(MoreAppsListTest, RefreshOnlyWithNetworkPermission) {
    bundled_ = documentOf(validFeed(1));
    answers_[v2] = ok(documentOf(validFeed(3)));
    MoreAppsList offline(direct(), loader(), false);
    QSignalSpy done(&offline, &MoreAppsList::refreshed);
    offline.refresh();
    // Gives a refresh started by mistake time to show itself before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(done.count(), 0);
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(offline.source(), MoreAppsSource::bundled);

    MoreAppsList online(direct(std::nullopt, true), loader(), false);
    QSignalSpy fetched(&online, &MoreAppsList::refreshed);
    online.refresh();
    ASSERT_TRUE(fetched.wait(5000));
    EXPECT_EQ(online.source(), MoreAppsSource::network);
    EXPECT_EQ(online.apps().size(), 3u);
    ASSERT_TRUE(MoreAppsList::memory());
    // The list that fetched reports network, but the memory keeps the feed as cache, so the next
    // list does not claim to have fetched it. The memory is filled although this list was told not
    // to start from it.
    EXPECT_EQ(MoreAppsList::memory()->second, MoreAppsSource::cache);
    MoreAppsList next(direct(), loader(), true);
    EXPECT_EQ(next.source(), MoreAppsSource::cache);
    EXPECT_EQ(next.apps(), online.apps());

    // Fetched today already: nothing changes.
    online.apply(validFeed(1), MoreAppsSource::bundled);
    // The fixture's clock has not moved, so this falls on the same day as the first fetch. The
    // refreshed signal still comes, but the bundled feed applied just before stays in place.
    online.refresh();
    ASSERT_TRUE(fetched.wait(5000));
    EXPECT_EQ(online.source(), MoreAppsSource::bundled);
}

TEST_F(MoreAppsListTest, AResultForAListThatIsGoneStillFillsTheMemory) {
    answers_[v2] = ok(documentOf(validFeed(2)));
    auto list = std::make_unique<MoreAppsList>(direct(std::nullopt, true), loader(), false);
    list->refresh();
    // The list goes away right after the request, so the memory has to be filled without it.
    // Waiting below also keeps the fixture alive for the loader, whose functions refer to it.
    list.reset();
    QTRY_VERIFY_WITH_TIMEOUT(MoreAppsList::memory().has_value(), 5000);
    EXPECT_EQ(MoreAppsList::memory()->first, validFeed(2));
}

}  // namespace
}  // namespace quorvel::test

/*
 * Tests a MoreAppsEntry on its own: picking its texts for a language, sorting its address into
 * store or maker's site, building the link to open, and writing it as JSON. The entries start from
 * validEntry, and a test changes just the members it is about.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>

#include "more-apps/MoreAppsEntry.h"
#include "more-apps/MoreAppsFeed.h"
#include "tests/more-apps/FeedFixtures.h"

namespace quorvel::test {
namespace {

MoreAppsEntry at(const QString& url) {
    MoreAppsEntry entry = validEntry(QStringLiteral("x"));
    entry.url = url;
    return entry;
}

TEST(MoreAppsEntryTest, TextsInALanguage) {
    MoreAppsEntry entry = validEntry(QStringLiteral("x"));
    entry.name = QStringLiteral("Timer");
    entry.detail = QStringLiteral("Counts down.");
    EXPECT_EQ(str(entry.nameIn(QStringLiteral("es"))), "Timer");
    // Spanish has a name but no detail, so the detail falls back to the entry's own text while the
    // name is translated. French has both texts, present but empty.
    entry.localized = {{{QStringLiteral("es"), {QStringLiteral("Temporizador"), std::nullopt}},
                        {QStringLiteral("fr"), {QString(), QString()}}}};
    EXPECT_EQ(str(entry.nameIn(QStringLiteral("es"))), "Temporizador");
    EXPECT_EQ(str(entry.detailIn(QStringLiteral("es"))), "Counts down.");
    // Language codes are matched with case, so "ES" does not find "es".
    EXPECT_EQ(str(entry.nameIn(QStringLiteral("ES"))), "Timer");
    EXPECT_EQ(str(entry.nameIn(QStringLiteral("en"))), "Timer");
    // A present translation is returned as it is, even empty.
    EXPECT_EQ(str(entry.nameIn(QStringLiteral("fr"))), "");
}

TEST(MoreAppsEntryTest, WhereAnAddressLeads) {
    EXPECT_TRUE(at("https://apps.appstore.test/app/x").isAppStore());
    EXPECT_TRUE(at("https://APPS.APPSTORE.TEST/app/x").isAppStore());
    EXPECT_TRUE(at("macappstore://apps.appstore.test/app/x").isAppStore());
    // The host must match as a whole, apart from letter case; a subdomain of the store's host does
    // not count.
    EXPECT_FALSE(at("https://eu.apps.appstore.test/app/x").isAppStore());
    EXPECT_FALSE(at("/app/x").isAppStore());
    EXPECT_FALSE(at("not a url").isAppStore());
    EXPECT_TRUE(at("https://kestrelworks.test/x").isMakerSite());
    EXPECT_TRUE(at("https://www.kestrelworks.test/x").isMakerSite());
    EXPECT_FALSE(at("https://blog.kestrelworks.test/x").isMakerSite());
    EXPECT_FALSE(at("https://apps.appstore.test/x").isMakerSite());
}

TEST(MoreAppsEntryTest, CampaignQueryOnlyOnTheMakersSite) {
    const QString campaign =
        QStringLiteral("?utm_source=quorvel&utm_medium=mac-app&utm_campaign=more-apps");
    struct Case {
        QString url;
        QString source;
        std::optional<QString> link;
    };
    // On the maker's site the campaign replaces the existing query, so "?old=1" is gone from the
    // result. A source with a leading hyphen, with a capital letter or with no text leaves the
    // address as it was, and so does another host. A raw space or the broken escape "%zz" gives no
    // link at all, even on the maker's site.
    const std::vector<Case> cases = {
        {"https://kestrelworks.test/timer", "quorvel",
         "https://kestrelworks.test/timer" + campaign},
        {"https://www.kestrelworks.test/timer?old=1", "quorvel",
         "https://www.kestrelworks.test/timer" + campaign},
        {"https://kestrelworks.test/timer", "-quorvel", "https://kestrelworks.test/timer"},
        {"https://kestrelworks.test/timer", "Quorvel", "https://kestrelworks.test/timer"},
        {"https://kestrelworks.test/timer", "", "https://kestrelworks.test/timer"},
        {"https://apps.appstore.test/app/x", "quorvel", "https://apps.appstore.test/app/x"},
        {"https://a.shop.test/buy", "quorvel", "https://a.shop.test/buy"},
        {"https://kestrelworks.test/a b", "quorvel", std::nullopt},
        {"https://kestrelworks.test/%zz", "quorvel", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> link = at(c.url).link(c.source);
        // Keeps "no link" as an empty optional, so it cannot be mistaken for a link with empty
        // text.
        const std::optional<QString> text =
            link ? std::optional(link->toString(QUrl::FullyEncoded)) : std::nullopt;
        EXPECT_EQ(text, c.link) << str(c.url) << " " << str(c.source);
    }
}

TEST(MoreAppsEntryTest, WritesOptionalKeysOnlyWhenPresent) {
    MoreAppsEntry entry = validEntry(QStringLiteral("x"));
    QJsonObject json = entry.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical.
    EXPECT_EQ(json.keys(), (QStringList{"detail", "id", "name", "symbol", "tint", "url"}));
    entry.bundleId = QStringLiteral("a.b");
    // The translation has a name and no detail; the missing detail must leave no key behind, which
    // gives {"name":"Equis"} below.
    entry.localized = {{{QStringLiteral("es"), {QStringLiteral("Equis"), std::nullopt}}}};
    json = entry.toJson();
    EXPECT_EQ(json.value("bundleId"), QJsonValue("a.b"));
    EXPECT_EQ(json.value("localized"),
              QJsonValue(QJsonObject{{"es", QJsonObject{{"name", "Equis"}}}}));
    EXPECT_EQ(MoreAppsEntry::fromJson(json), entry);
}

}  // namespace
}  // namespace quorvel::test

/*
 * Checks how a list view turns feed entries into rows, texts and outgoing links, without a network
 * and then against a loopback HTTPS server. In the offline cases entries go from a test through
 * apply into a MoreAppsList, the view builds its rows from that list, and clicks end in a
 * recording lambda instead of a browser. In the network cases the list starts from a bundled feed
 * of two apps while the server normally offers three, so the row count tells which source is on
 * show. The fixture owns the list behind a view and must outlive it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "menus/PackageLocalization.h"
#include "more-apps/ArboletKitBundle.h"
#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsNetworkSession.h"
#include "more-apps/MoreAppsRow.h"
#include "more-apps/MoreAppsTile.h"
#include "more-apps/SeeAllMacAppsRow.h"
#include "platform/HttpClient.h"
#include "platform/QtHttpEngine.h"
#include "tests/menus/TestApplication.h"
#include "tests/more-apps/FeedFixtures.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {
namespace {

// The second list is the sole part that differs between the English and the Spanish tests.
HostLanguages speaking(const char* language) {
    return HostLanguages{{"en", "es"}, {QString::fromLatin1(language)}, {}, true};
}

// Everything but the address comes from validEntry, which is why the tests expect titles such as
// "Name of timer" for the id "timer".
MoreAppsEntry entry(const QString& id, const QString& url) {
    MoreAppsEntry made = validEntry(id);
    made.url = url;
    return made;
}

// A list over a loader that reads nothing and sends nothing, with the entries a test gives.
class MoreAppsListViewTest : public ::testing::Test, public WithApplication {
public:
    // With no bundled feed, an empty cache folder and a transport that answers with an error, a
    // list over this loader has no entries except those handed to apply. The transport captures
    // this, so it must not be called after the fixture is gone.
    MoreAppsListViewTest() {
        loader.cacheDirectory = QString::fromStdString((temp / "cache").string());
        loader.bundled = [] { return std::nullopt; };
        loader.transport = [this](const HttpRequest&) -> std::expected<MoreAppsReply, QString> {
            ++sent;
            return std::unexpected(QStringLiteral("offline"));
        };
    }

    // Each call replaces the list member, and a view keeps working on the list it was given. A
    // test therefore reads what it needs from one view before it asks for the next.
    std::unique_ptr<MoreAppsListView> view(const std::vector<MoreAppsEntry>& entries,
                                           bool isDirect = true,
                                           PackageLocalization* localization = nullptr) {
        // The last argument of the configuration is the network permission, which shownView
        // further down passes as a parameter; here it stays false.
        list = std::make_unique<MoreAppsList>(
            MoreAppsConfig(QStringLiteral("quorvel"), std::nullopt, isDirect, std::nullopt, false),
            loader, false);
        // The entries go straight into the list without being decoded from a document, and before
        // the view exists, so its rows are there as soon as it is made.
        list->apply(MoreAppsFeed{1, entries}, MoreAppsSource::bundled);
        return std::make_unique<MoreAppsListView>(list.get(),
                                                  localization ? *localization : english,
                                                  [this](const QUrl& url) { opened.append(url); });
    }

    // Members are destroyed in reverse order: the list goes before the loader it was built from,
    // and the folder goes last.
    TempFolder temp;
    MoreAppsLoader loader;
    int sent = 0;
    // The languages come from speaking and not from the machine, so the expected English texts
    // hold wherever the tests run.
    PackageLocalization english{ArboletKitBundle::name(),
                                PackageLocalization::StringsBundle::openedPerLookup,
                                [] { return speaking("en"); }};
    std::unique_ptr<MoreAppsList> list;
    QList<QUrl> opened;
};

// One entry for each kind of destination: the kestrelworks.test site, the App Store, and another
// allowed host. The kinds differ in the address that is opened and in the accessible name.
const std::vector<MoreAppsEntry> threeApps = {
    entry("timer", "https://kestrelworks.test/timer"),
    entry("clips", "https://apps.appstore.test/app/clips/id1"),
    entry("disk", "https://a.shop.test/disk"),
};

// Three entries plus the See-all row make four rows. The second list is made with isDirect false
// and holds App Store links alone: it gets three rows, no See-all row and a footer that speaks of
// the App Store only.
TEST_F(MoreAppsListViewTest, ADirectBuildEndsWithTheSeeAllRow) {
    auto shown = view(threeApps);
    ASSERT_EQ(shown->rows().size(), 4);
    EXPECT_EQ(str(shown->rows()[0]->title()), "Name of timer");
    EXPECT_EQ(str(shown->rows()[0]->detail()), "A small app that does one thing well.");
    // The cast gives null for an ordinary row, so the assertion must come before the pointer is
    // used.
    auto* seeAll = qobject_cast<SeeAllMacAppsRow*>(shown->rows().back());
    ASSERT_TRUE(seeAll);
    EXPECT_EQ(str(seeAll->title()), "See all Mac apps on kestrelworks.test");
    EXPECT_EQ(seeAll->tile()->symbolName(), QStringLiteral("square.grid.2x2.fill"));
    EXPECT_EQ(str(shown->footer()),
              "App Store apps open in the App Store; the others open on kestrelworks.test.");

    auto store = view({entry("a", "https://apps.appstore.test/app/a"),
                       entry("b", "https://apps.appstore.test/app/b"),
                       entry("c", "https://apps.appstore.test/app/c")},
                      false);
    EXPECT_EQ(store->rows().size(), 3);
    EXPECT_FALSE(qobject_cast<SeeAllMacAppsRow*>(store->rows().back()));
    EXPECT_EQ(str(store->footer()), "Each one opens in the App Store.");

    // An empty list keeps the See-all row and the footer.
    EXPECT_EQ(view({})->rows().size(), 1);
}

// The rows are clicked from top to bottom, so the index in opened matches the index of the row,
// with the See-all row last.
TEST_F(MoreAppsListViewTest, RowsOpenTheirPageWithTheCampaign) {
    auto shown = view(threeApps);
    for (MoreAppsRow* row : shown->rows()) row->click();
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(str(opened[0].toString()),
              "https://kestrelworks.test/timer"
              "?utm_source=quorvel&utm_medium=mac-app&utm_campaign=more-apps");
    // Campaign parameters are added on kestrelworks.test alone; App Store links and other hosts
    // are opened exactly as the entry gives them.
    EXPECT_EQ(str(opened[1].toString()), "https://apps.appstore.test/app/clips/id1");
    EXPECT_EQ(str(opened[2].toString()), "https://a.shop.test/disk");
    // The See-all row adds utm_content=all, which tells its visits apart from those of a single
    // app's row.
    EXPECT_EQ(str(opened[3].toString()),
              "https://kestrelworks.test/mac?utm_source=quorvel&utm_medium=mac-app"
              "&utm_campaign=more-apps&utm_content=all");
}

TEST_F(MoreAppsListViewTest, OnlyAllowedLinksGetARow) {
    // A list made by hand may hold what no feed would pass.
    auto shown = view({entry("plain", "http://kestrelworks.test/a"),
                       entry("elsewhere", "https://evil.test/a"),
                       entry("ok", "https://kestrelworks.test/a")});
    // Two of the three entries are dropped, for plain http and for a host that is not allowed; the
    // one left and the See-all row make two. Allowed does not mean kestrelworks.test alone, since
    // a.shop.test gets a row in the tests above.
    ASSERT_EQ(shown->rows().size(), 2);
    EXPECT_EQ(str(shown->rows()[0]->title()), "Name of ok");
}

// A tint or symbol that is not known must still give a complete tile: the tint falls back to blue
// and the symbol to app.fill.
TEST_F(MoreAppsListViewTest, TilesTintsAndSymbols) {
    MoreAppsEntry teal = entry("teal", "https://kestrelworks.test/t");
    teal.tint = QStringLiteral("teal");
    MoreAppsEntry capital = teal;
    capital.id = QStringLiteral("capital");
    capital.tint = QStringLiteral("Teal");
    MoreAppsEntry unknown = teal;
    unknown.id = QStringLiteral("unknown");
    unknown.symbol = QStringLiteral("no.such.symbol");
    auto shown = view({teal, capital, unknown});
    EXPECT_EQ(shown->rows()[0]->tile()->color(), MoreAppsRow::color(QStringLiteral("teal")));
    // Blue is the fallback, so this shows that teal was really recognised.
    EXPECT_NE(shown->rows()[0]->tile()->color(), MoreAppsRow::color(QStringLiteral("blue")));
    // Tint names are matched with their case: "Teal" is unknown and turns blue.
    EXPECT_EQ(shown->rows()[1]->tile()->color(), MoreAppsRow::color(QStringLiteral("blue")));
    EXPECT_EQ(shown->rows()[0]->tile()->symbolName(), QStringLiteral("star"));
    EXPECT_EQ(shown->rows()[2]->tile()->symbolName(), QStringLiteral("app.fill"));
    // Every tint of the feed rules has its own colour.
    QSet<QRgb> colours;
    // A set drops duplicates, so 13 entries for 13 names mean that no two tints share a colour and
    // that none but blue itself ends up as the blue fallback.
    for (const char* tint : {"red", "orange", "yellow", "green", "mint", "teal", "cyan", "blue",
                             "indigo", "purple", "pink", "brown", "gray"})
        colours.insert(MoreAppsRow::color(QString::fromLatin1(tint)).rgb());
    EXPECT_EQ(colours.size(), 13);
}

// A QLabel left on its default format guesses, and would show this name as bold rich text with the
// tags gone. The format has to be set to plain text for the name to appear as the feed wrote it.
TEST_F(MoreAppsListViewTest, FeedTextIsPlainText) {
    MoreAppsEntry marked = entry("marked", "https://kestrelworks.test/m");
    marked.name = QStringLiteral("<b>Bold</b> & Co");
    auto shown = view({marked});
    EXPECT_EQ(str(shown->rows()[0]->title()), "<b>Bold</b> & Co");
    // The search goes through nested children too, so the detail text is held to the same rule as
    // the title.
    for (QLabel* label : shown->rows()[0]->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// The accessible name says where a click leads, chosen by the host: the site's name, the App
// Store, or the browser for another host. The detail text becomes the description.
TEST_F(MoreAppsListViewTest, WhatEachRowSaysToAssistiveTechnology) {
    auto shown = view(threeApps);
    EXPECT_EQ(str(shown->rows()[0]->accessibleName()), "Opens Name of timer on kestrelworks.test");
    EXPECT_EQ(str(shown->rows()[1]->accessibleName()), "Opens Name of clips in the App Store");
    EXPECT_EQ(str(shown->rows()[2]->accessibleName()), "Opens Name of disk in your browser");
    EXPECT_EQ(str(shown->rows()[0]->accessibleDescription()),
              "A small app that does one thing well.");
    EXPECT_EQ(str(MoreAppsListView::madeBy(QStringLiteral("Quorvel"), english)),
              "Quorvel is made by Kestrelworks, who also make other small Mac apps.");
    EXPECT_EQ(str(MoreAppsListView::menuTitle(english)), "More Mac Apps…");
}

// The feed's own translation supplies the app's name, and the package's strings supply the words
// around it. An entry without a translation keeps its original name inside the Spanish list.
TEST_F(MoreAppsListViewTest, SpanishTexts) {
    // Declared before the view that is given it, so it is destroyed after that view.
    PackageLocalization spanish(ArboletKitBundle::name(),
                                PackageLocalization::StringsBundle::openedPerLookup,
                                [] { return speaking("es"); });
    MoreAppsEntry translated = entry("timer", "https://apps.appstore.test/app/t");
    translated.localized = {
        {{QStringLiteral("es"), {QStringLiteral("Temporizador"), std::nullopt}}}};
    auto shown = view({translated, entry("plain", "https://kestrelworks.test/p")}, true, &spanish);
    EXPECT_EQ(str(shown->rows()[0]->title()), "Temporizador");
    EXPECT_EQ(str(shown->rows()[0]->accessibleName()), "Abre Temporizador en la App Store");
    EXPECT_EQ(str(shown->rows()[1]->title()), "Name of plain");
    EXPECT_EQ(str(MoreAppsListView::title(spanish)), "Más apps para Mac");
    EXPECT_EQ(str(shown->rows().back()->title()),
              "Ver todas las apps para Mac en kestrelworks.test");
}

// A source that is empty, starts with a hyphen, has a capital letter or is 61 characters long is
// replaced by "mac-app" and not repaired: "Quorvel" does not become "quorvel".
TEST(SeeAllMacAppsRowTest, SourceFallsBackToMacApp) {
    const QString tail =
        QStringLiteral("&utm_medium=mac-app&utm_campaign=more-apps&utm_content=all");
    EXPECT_EQ(SeeAllMacAppsRow::url(QStringLiteral("quorvel")).toString(),
              QStringLiteral("https://kestrelworks.test/mac?utm_source=quorvel") + tail);
    for (const QString& source : {QString(), QStringLiteral("-x"), QStringLiteral("Quorvel"),
                                  QString(61, QLatin1Char('a'))}) {
        EXPECT_EQ(SeeAllMacAppsRow::url(source).toString(),
                  QStringLiteral("https://kestrelworks.test/mac?utm_source=mac-app") + tail)
            << str(source);
    }
}

// Whether the list reaches out is decided by the configuration alone: a loopback server stands
// where the feeds would be.
class MoreAppsListViewNetworkTest : public ::testing::Test, public WithApplication {
public:
    // Two bundled apps against three on the server make the sources distinguishable: with the
    // See-all row that is 3 rows before a fetch and 4 after it.
    MoreAppsListViewNetworkTest() {
        loader.feeds = {{server.url(QStringLiteral("/v2.json")), 200}};
        loader.cacheDirectory = QString::fromStdString((temp / "cache").string());
        loader.bundled = [] { return documentOf(validFeed(2)); };
        loader.transport = [this](const HttpRequest& request) { return session.send(request); };
        server.routes["/v2.json"] = LoopbackHttpsServer::Route{200, {}, documentOf(validFeed(3))};
    }

    // The configuration is a direct build, so the See-all row is part of the row counts. No opener
    // is given because these tests click nothing.
    std::unique_ptr<MoreAppsListView> shownView(bool allowsNetwork) {
        list =
            std::make_unique<MoreAppsList>(MoreAppsConfig(QStringLiteral("quorvel"), std::nullopt,
                                                          true, std::nullopt, allowsNetwork),
                                           loader, false);
        PackageLocalization& texts = ArboletKitBundle::localization();
        auto made = std::make_unique<MoreAppsListView>(list.get(), texts, nullptr);
        made->show();
        return made;
    }

    // The order matters: the session is built on the client, and the list, declared last, is
    // destroyed before the session its transport uses.
    TempFolder temp;
    LoopbackHttpsServer server;
    HttpClient network{QtHttpEngine::source()};
    MoreAppsNetworkSession session{network};
    MoreAppsLoader loader;
    std::unique_ptr<MoreAppsList> list;
};

TEST_F(MoreAppsListViewNetworkTest, WithoutNetworkNothingReachesTheServer) {
    auto shown = shownView(false);
    // Gives a stray request time to arrive; without the pause a connection made a moment later
    // would go unnoticed.
    QTest::qWait(300);
    EXPECT_EQ(server.connections, 0);
    EXPECT_EQ(list->source(), MoreAppsSource::bundled);
    EXPECT_EQ(shown->rows().size(), 3);

    auto online = shownView(true);
    QTRY_COMPARE_WITH_TIMEOUT(list->source(), MoreAppsSource::network, 5000);
    // The count runs over the whole test, so one connection in total also confirms that the first
    // view made none.
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(online->rows().size(), 4);
}

TEST_F(MoreAppsListViewNetworkTest, ASlowServerDoesNotHoldTheWindow) {
    server.routes["/v2.json"] =
        LoopbackHttpsServer::Route{200, {}, {}, LoopbackHttpsServer::Route::Mode::trickleForever};
    QElapsedTimer timer;
    timer.start();
    auto shown = shownView(true);
    // Only the window's making is timed: the server's progress under a loaded machine is not ours.
    EXPECT_LT(timer.elapsed(), 1000);
    // Waits until the request is really out, so that the checks below describe a view whose fetch
    // is still under way.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), qsizetype(1), 5000);
    EXPECT_EQ(list->source(), MoreAppsSource::bundled);
    EXPECT_EQ(shown->rows().size(), 3);
    // Nothing may be left in flight when the test process ends, where the network thread would
    // meet Qt already torn down: the server hangs up, and the fetch ends with it.
    QSignalSpy refreshed(list.get(), &MoreAppsList::refreshed);
    server.hangUp();
    EXPECT_TRUE(refreshed.wait(5000));
}

}  // namespace
}  // namespace quorvel::test

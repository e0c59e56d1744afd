/*
 * Runs the loader over the real HTTP transport against a loopback HTTPS server, to check what is
 * sent, when a transfer is given up and how a blocked call ends. The transport's send blocks its
 * caller until there is an answer, so refreshes run on a worker thread while the test thread keeps
 * processing events for the server. State passes from one refresh to the next through the cache
 * folder, and the tests move the clock to make another check due.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <chrono>
#include <future>

#include "more-apps/MoreAppsLoader.h"
#include "more-apps/MoreAppsNetworkSession.h"
#include "platform/HttpClient.h"
#include "platform/QtHttpEngine.h"
#include "tests/menus/TestApplication.h"
#include "tests/more-apps/FeedFixtures.h"
#include "tests/support/LoopbackHttpsServer.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {
namespace {

using Route = LoopbackHttpsServer::Route;

// The real transport against the loopback server; the loader runs on a worker thread while this
// thread serves.
class MoreAppsNetworkTest : public ::testing::Test, public WithApplication {
public:
    // Makes a fresh loader on each call; what two of them share is the folder, the clock and the
    // session. The transport reads the sending pointer when a request goes out, so a test can put
    // another session in place.
    MoreAppsLoader loader() {
        MoreAppsLoader made;
        made.feeds = {{server.url(QStringLiteral("/v2.json")), 200},
                      {server.url(QStringLiteral("/v1.json")), 60}};
        made.cacheDirectory = QString::fromStdString((temp / "MoreApps").string());
        made.bundled = [] { return std::nullopt; };
        made.now = [this] { return clock; };
        made.transport = [this](const HttpRequest& request) { return sending->send(request); };
        return made;
    }

    // Waiting on the future directly would stop this thread's event loop, and with it the server
    // the worker is waiting for. The loop therefore alternates waits of 5 ms with event
    // processing. The worker reads clock, so tests change it only between refreshes.
    std::optional<MoreAppsFeed> refresh(qint64* elapsedMs = nullptr) {
        QElapsedTimer timer;
        timer.start();
        std::future<std::optional<MoreAppsFeed>> result =
            std::async(std::launch::async, [made = loader()] { return made.refreshIfDue(); });
        while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (elapsedMs) *elapsedMs = timer.elapsed();
        return result.get();
    }

    // Gives the stored bytes undecoded, so they can be compared with the body as sent; no value
    // means no cache file.
    std::optional<QByteArray> cached() const {
        QFile file(QString::fromStdString((temp / "MoreApps/more-apps.json").string()));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    TempFolder temp;
    LoopbackHttpsServer server;
    HttpClient network{QtHttpEngine::source()};
    MoreAppsNetworkSession session{network};
    // Points to the ordinary session unless a test swaps in its own.
    MoreAppsNetworkSession* sending = &session;
    QDateTime clock = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
};

TEST_F(MoreAppsNetworkTest, FetchesCachesAndAsksConditionallyTheNextDay) {
    const QByteArray body = documentOf(validFeed(2)) + "\n";
    server.routes["/v2.json"] =
        Route{200, {{"ETag", "\"abc\""}, {"Last-Modified", "Mon, 01 Jun 2026 10:00:00 GMT"}}, body};
    EXPECT_EQ(refresh(), validFeed(2));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].headers.value("accept"), "application/json");
    EXPECT_FALSE(server.requests[0].headers.contains("if-none-match"));
    // A fetch must carry nothing that identifies the user between visits.
    EXPECT_FALSE(server.requests[0].headers.contains("cookie"));
    EXPECT_EQ(cached(), body);
    EXPECT_EQ(loader().readMeta()->etag, QStringLiteral("\"abc\""));

    clock = clock.addDays(1);
    // This 304 carries no ETag, and the stored one must survive that.
    server.routes["/v2.json"] = Route{304, {}, {}};
    server.routes["/v1.json"] = Route{200, {}, documentOf(validFeed(1))};
    EXPECT_EQ(refresh(), std::nullopt);
    ASSERT_EQ(server.requests.size(), 2);  // the second feed is not tried
    EXPECT_EQ(server.requests[1].headers.value("if-none-match"), "\"abc\"");
    EXPECT_EQ(server.requests[1].headers.value("if-modified-since"),
              "Mon, 01 Jun 2026 10:00:00 GMT");
    EXPECT_EQ(cached(), body);
    EXPECT_EQ(loader().readMeta()->checkedAt, clock);
    EXPECT_EQ(loader().readMeta()->etag, QStringLiteral("\"abc\""));
}

// The redirect leads to the same server under another host name, where a feed of three entries
// waits. Getting one entry shows that the redirect was refused and the second feed used.
TEST_F(MoreAppsNetworkTest, ARedirectToAnotherHostFailsAndTheNextFeedIsTried) {
    server.routes["/v2.json"] =
        Route{302, {{"Location", server.url("/moved.json", "localhost").toEncoded()}}, {}};
    server.routes["/moved.json"] = Route{200, {}, documentOf(validFeed(3))};
    server.routes["/v1.json"] = Route{200, {}, documentOf(validFeed(1))};
    EXPECT_EQ(refresh(), validFeed(1));
    EXPECT_EQ(loader().readMeta()->url, server.url("/v1.json").toString());
}

// The first body never ends, so the refresh can finish only if the client stops reading by itself.
// The second is 300000 bytes long. Both feeds fail, which leaves two requests and no cache file.
TEST_F(MoreAppsNetworkTest, AnOversizedBodyIsCutOffAsItArrives) {
    server.routes["/v2.json"] = Route{200, {}, {}, Route::Mode::floodForever};
    server.routes["/v1.json"] =
        Route{200, {}, QByteArray(300000, ' '), Route::Mode::whole};  // says so up front
    qint64 elapsed = 0;
    EXPECT_EQ(refresh(&elapsed), std::nullopt);
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_LT(elapsed, 4000);
    EXPECT_FALSE(cached());
}

TEST_F(MoreAppsNetworkTest, AServerThatNeverFinishesIsLeftWithinTheTimeLimit) {
    server.routes["/v2.json"] = Route{200, {}, {}, Route::Mode::trickleForever};
    server.routes["/v1.json"] = Route{200, {}, documentOf(validFeed(1))};
    // A shorter limit than the feed's own, so the case need not wait that out.
    MoreAppsNetworkSession quick(network, nullptr, 1500);
    // The session lives on this function's stack, so the refresh that uses it must end before the
    // function does; refresh waits for its worker.
    sending = &quick;
    qint64 elapsed = 0;
    EXPECT_EQ(refresh(&elapsed), validFeed(1));
    // The lower bound shows that the first feed was really waited for, with 100 ms of slack below
    // the 1500 ms limit.
    EXPECT_GE(elapsed, 1400);
    EXPECT_LT(elapsed, MoreAppsNetworkSession::defaultResourceTimeoutMs);
}

TEST_F(MoreAppsNetworkTest, NothingListeningIsAFailure) {
    // Nothing listens on that port: the loader gives up quietly.
    MoreAppsLoader made = loader();
    made.feeds = {{QUrl(QStringLiteral("https://127.0.0.1:1/v2.json")), 200}};
    std::future<std::optional<MoreAppsFeed>> result =
        std::async(std::launch::async, [made] { return made.refreshIfDue(); });
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(result.get(), std::nullopt);
}

TEST_F(MoreAppsNetworkTest, WithoutANetworkEngineTheFetchFailsQuietly) {
    // A client whose engine cannot be made reports an error on use instead of throwing, and the
    // loader treats that like any failed feed.
    HttpClient none([]() -> std::expected<std::unique_ptr<HttpEngine>, QString> {
        return std::unexpected(QStringLiteral("No network here."));
    });
    MoreAppsNetworkSession offline(none);
    server.routes["/v2.json"] = Route{200, {}, documentOf(validFeed(2))};
    MoreAppsLoader made = loader();
    made.transport = [&offline](const HttpRequest& sent) { return offline.send(sent); };
    std::future<std::optional<MoreAppsFeed>> result =
        std::async(std::launch::async, [made] { return made.refreshIfDue(); });
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(result.get(), std::nullopt);
    // The server had a valid feed ready, so an empty request list shows that nothing went out.
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(cached());
    ASSERT_TRUE(made.readMeta());
    // A check that failed for want of a network is recorded too, so it is not repeated until the
    // next day.
    EXPECT_EQ(made.readMeta()->checkedAt, clock);

    // On the client's own thread a call would wait for itself: it fails at once instead.
    HttpRequest request;
    request.url = server.url(QStringLiteral("/v2.json"));
    EXPECT_FALSE(session.send(request).has_value());
}

TEST_F(MoreAppsNetworkTest, ASessionStoppedWithARequestOutAnswersItsCaller) {
    server.routes["/v2.json"] = Route{200, {}, {}, Route::Mode::trickleForever};
    auto stopping = std::make_unique<MoreAppsNetworkSession>(network);
    HttpRequest request;
    request.url = server.url(QStringLiteral("/v2.json"));
    // The worker borrows the session and the request. The future is declared after both, and its
    // destructor waits for the worker, so neither can go away too early.
    std::future<std::expected<MoreAppsReply, QString>> answer =
        std::async(std::launch::async, [&] { return stopping->send(request); });
    // Stopping earlier might meet a session with nothing under way; the request has to have
    // reached the server first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }));
    stopping->stop();
    // No events are processed during this wait, so the blocked caller must be released without
    // help from this thread's event loop.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(answer.get().has_value());
    // Later calls, from any thread, fail at once.
    EXPECT_FALSE(
        std::async(std::launch::async, [&] { return stopping->send(request); }).get().has_value());
}

}  // namespace
}  // namespace quorvel::test

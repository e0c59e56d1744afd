// "Check for Updates…": the HEAD probe of the feed address and what each answer leads to.
#include "tests/updater/UpdaterFixture.h"
#include "update-banner/UpdateBanner.h"
#include "updater/UpdateBannerController.h"
#include "updater/UpdateBannerUserDriver.h"
#include "updater/Updater.h"

namespace quorvel::test {
namespace {

// Puts the menu command's Updater in front of an UpdateBannerController and records both possible
// outcomes: calls reaching the framework's driver, and alerts. The member updater hides the
// fixture's function of the same name, so these tests use the controller's own updater instead.
class Probe : public UpdaterFixture {
protected:
    Probe() {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
        auto recording = std::make_unique<RecordingUserDriver>();
        // Taken before the move, after which recording is null. The controller owns the driver, so
        // this pointer is valid only as long as the controller.
        framework = recording.get();
        controller = std::make_unique<UpdateBannerController>(true, banner, std::move(recording),
                                                              configuration, network, *settings);
        updater = std::make_unique<Updater>(
            *controller, network,
            [this](const QString& title, const QString& text) { alerts << title << text; });
    }

    bool settled() {
        return QTest::qWaitFor([&] { return !updater->isChecking(); }, 20000);
    }
    // Counts only HEAD, because other requests for the feed reach the same server.
    int heads() const {
        return static_cast<int>(std::count_if(server.requests.begin(), server.requests.end(),
                                              [](const auto& r) { return r.method == "HEAD"; }));
    }

    RecordingUserDriver* framework = nullptr;
    std::unique_ptr<UpdateBannerController> controller;
    // Refers to the controller and is declared after it, so it is destroyed first.
    std::unique_ptr<Updater> updater;
    QStringList alerts;
};

TEST_F(Probe, EachAnswerLeadsToTheFrameworkOrAnAlert) {
    const QString upToDate = QStringLiteral("You’re up to date");
    const QString upToDateText = QStringLiteral(
        "Quorvel 2.1 is the newest version. Quorvel checks for updates on its own and will let "
        "you know when there’s a new one.");
    const QString failed = QStringLiteral("Couldn’t check for updates");
    const QString failedText = QStringLiteral(
        "Check your internet connection and try again. Quorvel also checks on its own about "
        "once a day.");
    struct Case {
        int status;
        QStringList alert;  // empty: the framework checks
    };
    // 405 and 501 refuse the HEAD method and say nothing about the feed, so the framework goes on
    // to check by itself. 404 and 410 mean no feed is there, which the user sees as being up to
    // date. The rest count as failures, 304 included.
    const Case cases[] = {
        {200, {}},
        {405, {}},
        {501, {}},
        {404, {upToDate, upToDateText}},
        {410, {upToDate, upToDateText}},
        {304, {failed, failedText}},
        {500, {failed, failedText}},
    };
    for (const Case& c : cases) {
        // Both lists grow across cases, so they are emptied before each one.
        alerts.clear();
        framework->calls.clear();
        server.answer("/feed", {c.status, {}, ReleaseFeed::document({})});
        updater->checkForUpdates();
        ASSERT_TRUE(settled()) << c.status;
        EXPECT_EQ(alerts, c.alert) << c.status;
        // Exactly one of the two must happen: either the framework gets the check or an alert
        // appears.
        EXPECT_EQ(framework->calls.contains(QStringLiteral("userCheck")), c.alert.isEmpty())
            << c.status;
        if (c.alert.isEmpty()) {
            // The first call is userCheck; a second one shows that the check has gone further. It
            // is then acknowledged, where the driver holds an acknowledgement, before the next
            // case begins.
            ASSERT_TRUE(QTest::qWaitFor([&] { return framework->calls.size() > 1; }, 10000));
            if (framework->acknowledgement) framework->acknowledgement();
        }
    }
}

// With no server there is no status at all, which must end in the same alert as a bad status.
TEST_F(Probe, ARefusedConnectionIsAFailedCheck) {
    server.close();
    updater->checkForUpdates();
    ASSERT_TRUE(settled());
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0], QStringLiteral("Couldn’t check for updates"));
}

TEST_F(Probe, TwoQuickCommandsSendOneProbe) {
    server.answer("/feed", {404});
    updater->checkForUpdates();
    // No events are processed between the two commands, so the second comes while the first probe
    // is still under way.
    updater->checkForUpdates();
    ASSERT_TRUE(settled());
    EXPECT_EQ(heads(), 1);
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(Probe, WithoutAFeedAddressTheFrameworkChecksAtOnce) {
    // The controller made in the constructor was given the address, so a second one is built from
    // the changed configuration.
    configuration.feedURL = QUrl();
    UpdateBannerController bare(true, banner, std::make_unique<RecordingUserDriver>(),
                                configuration, network, *settings);
    Updater plain(bare, network, [this](const QString& t, const QString& x) { alerts << t << x; });
    plain.checkForUpdates();
    // No event loop runs after the command, so all that follows must already be true when
    // checkForUpdates returns.
    EXPECT_FALSE(plain.isChecking());
    EXPECT_TRUE(server.requests.isEmpty());
    // The error has been shown but not acknowledged, so the session is still open.
    EXPECT_TRUE(bare.updater().isSessionActive());
    // The driver was moved into the controller, so it has to be reached through it and cast back
    // to the recording type.
    auto* shown = dynamic_cast<RecordingUserDriver*>(&bare.userDriver().standard());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->calls, (QStringList{"userCheck", "error"}));
    EXPECT_EQ(shown->error->kind, UpdaterError::Kind::noFeedAddress);
}

// 299 is the last status of the success range and 300 the first beyond it; no status at all is a
// failure.
TEST(UpdaterProbeClassification, StatusBoundaries) {
    EXPECT_EQ(Updater::classify(std::nullopt), Updater::ProbeResult::failed);
    EXPECT_EQ(Updater::classify(299), Updater::ProbeResult::reachable);
    EXPECT_EQ(Updater::classify(300), Updater::ProbeResult::failed);
}

}  // namespace
}  // namespace quorvel::test

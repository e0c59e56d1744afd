// Where found updates go: the update bar for scheduled finds with a window to carry it, the
// standard windows for the rest; and what the bar's answers become.
#include <QMainWindow>
#include <QSignalSpy>

#include "tests/update-banner/BannerFixture.h"
#include "tests/updater/RecordingUserDriver.h"
#include "updater/StandardUserDriver.h"
#include "updater/UpdateBannerUserDriver.h"

namespace quorvel::test {
namespace {

// Places an UpdateBannerUserDriver between the fixture's banner and a recording standard driver. A
// test can then see which side got an update, in bar() or in standard->calls, and finds the reply
// in answers whichever side gave it.
class Routing : public BannerFixture {
protected:
    Routing() {
        auto recording = std::make_unique<RecordingUserDriver>();
        // The pointer is taken before ownership moves into the driver, and is valid just as long
        // as that driver lives.
        standard = recording.get();
        driver = std::make_unique<UpdateBannerUserDriver>(*banner, std::move(recording));
    }
    // Members are destroyed in reverse order, so without this reset answers would go before the
    // driver, which may still hold a reply that appends to it.
    ~Routing() override { driver.reset(); }

    static UpdateItem item(bool critical = false) {
        UpdateItem i;
        // Differs from the display version, so the tests can tell which of the two the bar shows.
        i.version = QStringLiteral("210");
        i.displayVersion = QStringLiteral("2.1");
        // HTML on purpose: the offer's notes must come out as bulleted plain text.
        i.description = QStringLiteral("<ul><li>Faster</li></ul>");
        i.critical = critical;
        return i;
    }
    UpdateReply<UpdateAnswer> reply() {
        return UpdateReply<UpdateAnswer>([this](UpdateAnswer a) { answers << a; });
    }

    RecordingUserDriver* standard = nullptr;
    std::unique_ptr<UpdateBannerUserDriver> driver;
    QList<UpdateAnswer> answers;
};

TEST_F(Routing, AScheduledFindWithAWindowGoesToTheBar) {
    window();
    QSignalSpy announced(banner.get(), &UpdateBanner::announced);
    // The braces hold whether the user asked for the check, and the stage as a number. False and 0
    // stand for a scheduled find that is not yet downloaded.
    driver->showUpdateFound(item(), {false, 0}, reply());
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(banner->offer()->version, QStringLiteral("2.1"));
    EXPECT_EQ(banner->offer()->notes, QStringLiteral("\u2022 Faster"));
    EXPECT_EQ(badge.label, QStringLiteral("1"));
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(standard->calls.isEmpty());
}

TEST_F(Routing, TheBarsButtonsAnswerSkipInstallOrDismiss) {
    const std::pair<UpdateBannerAction, UpdateAnswer> cases[] = {
        {UpdateBannerAction::later, UpdateAnswer::dismiss},
        {UpdateBannerAction::skip, UpdateAnswer::skip},
        {UpdateBannerAction::install, UpdateAnswer::install},
    };
    window();
    for (const auto& [action, expected] : cases) {
        // One driver serves all rounds, so the list is emptied to leave exactly one answer per
        // click.
        answers.clear();
        driver->showUpdateFound(item(), {false, 0}, reply());
        settle();
        bar()->button(action)->click();
        EXPECT_EQ(answers, QList<UpdateAnswer>{expected});
        // After an answer the driver must have let go of the update, or the next round could not
        // start afresh.
        EXPECT_FALSE(driver->isHolding());
        EXPECT_EQ(badge.label, std::nullopt);
    }
}

TEST_F(Routing, EverythingElseGoesToTheStandardWindow) {
    struct Case {
        const char* name;
        bool withWindow;
        bool critical;
        bool userInitiated;
        // The badge expected after routing. Scheduled finds get one even when the standard window
        // shows them; a check the user started does not.
        std::optional<QString> badge;
    };
    const Case cases[] = {
        {"no window", false, false, false, QStringLiteral("1")},
        {"critical", true, true, false, QStringLiteral("1")},
        {"user's check", true, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Removes the window of the previous round, so that a case has one just when it asks for
        // it.
        windows.clear();
        badge.label.reset();
        standard->calls.clear();
        if (c.withWindow) window();
        driver->showUpdateFound(item(c.critical), {c.userInitiated, 0}, reply());
        EXPECT_EQ(standard->calls, QStringList{"found"}) << c.name;
        EXPECT_EQ(bar(), nullptr) << c.name;
        EXPECT_EQ(badge.label, c.badge) << c.name;
        // Clears the badge although no bar was ever shown. It also reaches the standard driver,
        // which is why the calls are emptied at the start of each round.
        driver->dismissUpdateInstallation();
        EXPECT_EQ(badge.label, std::nullopt) << c.name;
    }
}

TEST_F(Routing, BringingIntoFocusMovesTheUpdateToTheStandardWindow) {
    window();
    driver->showUpdateFound(item(), {false, 0}, reply());
    ASSERT_NE(bar(), nullptr);
    driver->showUpdateInFocus();
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(badge.label, std::nullopt);
    // The update is handed over first and then brought to the front; the focus call alone would
    // have nothing to show.
    EXPECT_EQ(standard->calls, (QStringList{"found", "focus"}));
    // Taking the bar away here is a handover, not a choice, so the reply stays open for the
    // standard window.
    EXPECT_TRUE(answers.isEmpty());
    standard->reply(UpdateAnswer::install);  // the standard window answers now
    EXPECT_EQ(answers, QList<UpdateAnswer>{UpdateAnswer::install});
}

TEST_F(Routing, DismissalRemovesTheBarAndLeavesTheReplyUnanswered) {
    window();
    driver->showUpdateFound(item(), {false, 0}, reply());
    driver->dismissUpdateInstallation();
    EXPECT_EQ(bar(), nullptr);
    EXPECT_FALSE(banner->offer());
    EXPECT_EQ(badge.label, std::nullopt);
    // The dismissal comes from the updater's side, so it must not be reported back as an answer
    // from the user.
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(standard->calls, QStringList{"dismiss"});
}

TEST_F(Routing, AnInstallingStageOffersNoSkip) {
    window();
    // Stage 2 becomes the installing stage of the offer, which has no skip button.
    driver->showUpdateFound(item(), {false, 2}, reply());
    settle();
    EXPECT_EQ(banner->offer()->stage, UpdateBannerStage::installing);
    EXPECT_EQ(bar()->button(UpdateBannerAction::skip), nullptr);
}

TEST_F(Routing, AfterInstallInTheBarTheStandardWindowsAreCentredWhereItWas) {
    // The recording driver has no windows to measure, so this test uses the real one.
    auto real = std::make_unique<StandardUserDriver>(
        QStringLiteral("Quorvel"), QStringLiteral("2.0"), UpdateBannerBundle::localization());
    StandardUserDriver* shownBy = real.get();
    // Replacing the driver destroys the recording one as well, so standard must not be used from
    // here on.
    driver = std::make_unique<UpdateBannerUserDriver>(*banner, std::move(real));
    QWidget* carrier = window(900, 700);
    carrier->move(100, 50);
    settle();
    driver->showUpdateFound(item(), {false, 0}, reply());
    settle();
    bar()->button(UpdateBannerAction::install)->click();
    // Choosing install stores the frame of the window that carried the bar. It is kept through the
    // later steps, and the standard windows are centred on it.
    ASSERT_TRUE(driver->installFrame());
    const QPoint centre = driver->installFrame()->center();
    for (const char* step : {"downloading", "extracting", "ready"}) {
        if (QByteArray(step) == "downloading") driver->showDownloadInitiated(UpdateSignal());
        if (QByteArray(step) == "extracting") driver->showDownloadDidStartExtractingUpdate();
        if (QByteArray(step) == "ready") driver->showReadyToInstallAndRelaunch(reply());
        // Fetched again at each step, because the window and its size may change between them.
        UpdateWindow* shown = shownBy->window();
        ASSERT_EQ(shown->step(), QString::fromLatin1(step));
        // The distance adds up both axes. Centring an odd size rounds by up to a pixel each way,
        // hence the tolerance of 2.
        EXPECT_LE((shown->frameGeometry().center() - centre).manhattanLength(), 2) << step;
    }
    driver->dismissUpdateInstallation();
    // Dismissal forgets the frame, so it cannot place the windows of a later update.
    EXPECT_FALSE(driver->installFrame());
}

}  // namespace
}  // namespace quorvel::test

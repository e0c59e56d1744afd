/*
 * Follows an offer through UpdateBanner: show() stores it, sets the badge, attaches the bar and
 * announces it; choose() undoes this and then calls the handler. Both act before they return, so
 * the state can be read straight after the call. settle() is used just where the window's own
 * widget tree is examined.
 */
#include <QSignalSpy>

#include "tests/update-banner/BannerFixture.h"

namespace quorvel::test {
namespace {

using Model = BannerFixture;

TEST_F(Model, ShowingBadgesAttachesAndAnnounces) {
    QWidget* shown = window();
    // The spy has to be connected before show(), which emits the signal during the call.
    QSignalSpy announced(banner.get(), &UpdateBanner::announced);
    banner->show(offer(), [](UpdateBannerChoice) {});
    EXPECT_EQ(badge.label, QStringLiteral("1"));
    EXPECT_TRUE(banner->badgeIsOurs());
    EXPECT_EQ(banner->host().window(), shown);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(
        announced.at(0).at(0).toString(),
        QStringLiteral("Quorvel 2.1 is available. The update bar is at the top of the window."));
}

TEST_F(Model, AnEqualOfferNotifiesNobodyButReplacesTheHandlerAndAnnouncesAgain) {
    window();
    int first = 0;
    int second = 0;
    banner->show(offer(), [&](UpdateBannerChoice) { ++first; });
    // The spies start after the first show(), so they count what the second, equal offer causes.
    QSignalSpy changed(banner.get(), &UpdateBanner::offerChanged);
    QSignalSpy announced(banner.get(), &UpdateBanner::announced);
    banner->show(offer(), [&](UpdateBannerChoice) { ++second; });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(announced.count(), 1);
    banner->choose(UpdateBannerChoice::later);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Model, ChoosingEndsTheOfferBeforeTheHandlerRunsOnce) {
    QWidget* shown = window();
    QList<UpdateBannerChoice> choices;
    bool stateCleared = false;
    banner->show(offer(), [&](UpdateBannerChoice choice) {
        choices << choice;
        // Read from inside the handler, so it shows that the offer, the badge and the bar were
        // gone before the call and not just after it.
        stateCleared = !banner->offer() && !badge.label && !banner->host().bar();
    });
    banner->choose(UpdateBannerChoice::skip);
    // By now there is no offer, so this second choice must not reach the handler.
    banner->choose(UpdateBannerChoice::install);
    EXPECT_EQ(choices, QList<UpdateBannerChoice>{UpdateBannerChoice::skip});
    EXPECT_TRUE(stateCleared);
    // The frame of the carrying window is remembered at the choice, when the bar has already let
    // go of it.
    EXPECT_EQ(banner->lastFrame(), shown->frameGeometry());
    settle();
    EXPECT_TRUE(barsOn(shown).isEmpty());
}

TEST_F(Model, AHandlerMayShowTheNextOffer) {
    window();
    // The handler calls show() from within choose(). Any clearing done after the handler returned
    // would wipe out the new offer, its handler, its bar and its badge.
    banner->show(offer(), [&](UpdateBannerChoice) {
        banner->show(offer(QStringLiteral("2.2")), [](UpdateBannerChoice) {});
    });
    banner->choose(UpdateBannerChoice::later);
    ASSERT_TRUE(banner->offer());
    EXPECT_EQ(banner->offer()->version, QStringLiteral("2.2"));
    EXPECT_TRUE(banner->hasHandler());
    EXPECT_NE(banner->host().bar(), nullptr);
    EXPECT_EQ(badge.label, QStringLiteral("1"));
}

TEST_F(Model, WithoutAWindowTheChoiceHasNoFrameAndNoHandlerIsFine) {
    banner->show(offer(), nullptr);
    // Without a window the offer still stands; it has no bar, and so the choice leaves no frame
    // behind.
    EXPECT_EQ(banner->host().bar(), nullptr);
    banner->choose(UpdateBannerChoice::later);
    EXPECT_FALSE(banner->offer());
    EXPECT_EQ(banner->lastFrame(), std::nullopt);
}

TEST_F(Model, SomeoneElsesBadgeStaysAndOurOneIsTakenOver) {
    badge.label = QStringLiteral("7");
    banner->show(offer(), [](UpdateBannerChoice) {});
    EXPECT_FALSE(banner->badgeIsOurs());
    banner->choose(UpdateBannerChoice::later);
    EXPECT_EQ(badge.label, QStringLiteral("7"));

    // A badge that already reads like the banner's own is claimed as its own, and is therefore
    // cleared with the choice, unlike the 7 above.
    badge.label = QStringLiteral("1");
    banner->show(offer(), [](UpdateBannerChoice) {});
    EXPECT_TRUE(banner->badgeIsOurs());
    banner->choose(UpdateBannerChoice::later);
    EXPECT_EQ(badge.label, std::nullopt);
    EXPECT_FALSE(banner->badgeIsOurs());
}

TEST_F(Model, ShowcaseUsesTheRunningApplication) {
    // An empty version makes showcase() fall back to 1.0. The fixture sets 2.0 again for the next
    // test.
    QCoreApplication::setApplicationVersion(QString());
    window();
    banner->showcase(QStringLiteral("3.0"), QStringLiteral("Notes"));
    ASSERT_TRUE(banner->offer());
    EXPECT_EQ(banner->offer()->appName, QStringLiteral("Quorvel"));
    EXPECT_EQ(banner->offer()->currentVersion, QStringLiteral("1.0"));
    EXPECT_EQ(banner->offer()->notesURL, std::nullopt);
    banner->choose(UpdateBannerChoice::install);
    EXPECT_FALSE(banner->offer());
}

}  // namespace
}  // namespace quorvel::test

/*
 * Tests the banner's decisions as plain functions of plain values: where an update goes, which
 * window may carry the bar, which buttons it has and what happens to the badge. No application or
 * window is needed. Several tests start from an input that passes and spoil one thing at a time,
 * so a failure points to a single condition.
 */
#include <gtest/gtest.h>

#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {
namespace {

using namespace UpdateBannerLogic;

// Sets just what isEligible needs beyond the defaults. The level is left alone, so isNormalLevel
// has to default to true. The candidate is neither key nor main until a test says so.
UpdateWindowCandidate eligibleWindow(qintptr id) {
    UpdateWindowCandidate c;
    c.id = id;
    c.isVisible = true;
    c.canBecomeMain = true;
    c.hasTitleBar = true;
    c.width = 800;
    c.height = 600;
    return c;
}

TEST(UpdateBannerRoute, OnlyAScheduledOrdinaryUpdateWithAWindowGoesToTheBar) {
    EXPECT_EQ(route(false, false, false, true, true), UpdateBannerRoute::banner);
    // The one combination that leads to the bar. Each round flips a single argument, and the index
    // printed on failure tells which one.
    const bool favourable[5] = {false, false, false, true, true};
    for (int spoiled = 0; spoiled < 5; ++spoiled) {
        bool a[5];
        std::copy(std::begin(favourable), std::end(favourable), a);
        a[spoiled] = !a[spoiled];
        EXPECT_EQ(route(a[0], a[1], a[2], a[3], a[4]), UpdateBannerRoute::standard) << spoiled;
    }
}

TEST(UpdateBannerEligibility, EachDisqualifyingFlagAndTheInclusiveBounds) {
    UpdateWindowCandidate exact = eligibleWindow(1);
    // The smallest size that passes. The cases below use 359.5 and 159.9, so sizes must be
    // compared as fractions: rounding them first would let both through.
    exact.width = 360;
    exact.height = 160;
    EXPECT_TRUE(isEligible(exact));

    struct Case {
        const char* name;
        void (*spoil)(UpdateWindowCandidate&);
    };
    const Case cases[] = {
        {"narrow", [](UpdateWindowCandidate& c) { c.width = 359.5; }},
        {"low", [](UpdateWindowCandidate& c) { c.height = 159.9; }},
        {"hidden", [](UpdateWindowCandidate& c) { c.isVisible = false; }},
        {"minimised", [](UpdateWindowCandidate& c) { c.isMiniaturized = true; }},
        {"never main", [](UpdateWindowCandidate& c) { c.canBecomeMain = false; }},
        {"floating", [](UpdateWindowCandidate& c) { c.isNormalLevel = false; }},
        {"sheet", [](UpdateWindowCandidate& c) { c.isSheet = true; }},
        {"panel", [](UpdateWindowCandidate& c) { c.isPanel = true; }},
        {"updater", [](UpdateWindowCandidate& c) { c.isUpdaterWindow = true; }},
    };
    for (const Case& c : cases) {
        // A fresh copy each round keeps one case's damage out of the next.
        UpdateWindowCandidate window = exact;
        c.spoil(window);
        EXPECT_FALSE(isEligible(window)) << c.name;
    }
    // A window that is main already counts even if it says it cannot become main; the flag matters
    // just for the others.
    UpdateWindowCandidate mainOnly = exact;
    mainOnly.canBecomeMain = false;
    mainOnly.isMain = true;
    EXPECT_TRUE(isEligible(mainOnly));
}

TEST(UpdateBannerWindowChoice, KeyThenMainThenFrontMost) {
    auto main = eligibleWindow(1);
    main.isMain = true;
    auto key = eligibleWindow(2);
    key.isKey = true;
    // The key window wins although the main one is listed first. List order decides when neither
    // is present, as with 4 and 5 below, so callers must list windows front to back.
    EXPECT_EQ(pickWindow({main, key}), 2);
    EXPECT_EQ(pickWindow({eligibleWindow(3), main}), 1);
    EXPECT_EQ(pickWindow({eligibleWindow(4), eligibleWindow(5)}), 4);
    EXPECT_EQ(pickWindow({}), std::nullopt);
    // Eligibility is checked before rank: a key window 300 wide is passed over and the ordinary
    // window 6 wins.
    auto narrowKey = key;
    narrowKey.width = 300;
    EXPECT_EQ(pickWindow({narrowKey}), std::nullopt);
    EXPECT_EQ(pickWindow({narrowKey, eligibleWindow(6)}), 6);
}

TEST(UpdateBannerButtons, FollowStageAndNotes) {
    using A = UpdateBannerAction;
    using S = UpdateBannerStage;
    // The lists are compared in order, so the sequence of buttons is fixed too. Missing notes
    // remove whatsNew, and the installing stage removes skip.
    const QList<A> all{A::whatsNew, A::skip, A::later, A::install};
    EXPECT_EQ(actions(S::notDownloaded, true), all);
    EXPECT_EQ(actions(S::downloaded, false), (QList<A>{A::skip, A::later, A::install}));
    EXPECT_EQ(actions(S::installing, true), (QList<A>{A::whatsNew, A::later, A::install}));
    EXPECT_EQ(actions(S::installing, false), (QList<A>{A::later, A::install}));
    EXPECT_EQ(placement(true), UpdateBannerPlacement::titlebarAccessory);
    EXPECT_EQ(placement(false), UpdateBannerPlacement::overlay);
}

TEST(UpdateBannerBadge, NeverOverwritesOrClearsSomeoneElsesBadge) {
    const QString ours = QStringLiteral("1");
    // The result is the label to write, or nullopt to leave the badge alone. A null and an empty
    // label both count as no badge.
    EXPECT_EQ(badgeToSet(std::nullopt, ours), ours);
    EXPECT_EQ(badgeToSet(QString(), ours), ours);
    EXPECT_EQ(badgeToSet(QStringLiteral("1"), ours), ours);
    EXPECT_EQ(badgeToSet(QStringLiteral("3"), ours), std::nullopt);

    // The same text is not enough to clear a badge: the last argument must also say that the
    // banner set it.
    EXPECT_FALSE(mayClearBadge(QStringLiteral("1"), ours, false));
    EXPECT_FALSE(mayClearBadge(std::nullopt, ours, true));
    EXPECT_FALSE(mayClearBadge(QStringLiteral("new"), ours, true));
    EXPECT_TRUE(mayClearBadge(QStringLiteral("1"), ours, true));
}

}  // namespace
}  // namespace quorvel

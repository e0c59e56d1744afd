/*
 * Checks the state machine that turns samples and clock readings into card effects, together with
 * the limiter that spaces Dock restarts. scroll() opens or moves a preview and restarts its
 * countdown; tick() ends it with a switch, or with a hide when there is nothing to switch to or
 * the wait grows too long. Times are plain seconds supplied by the caller. A slack of 0.001 s
 * applies to the limits, so a tick that comes a hair early still counts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/scroll/DockScrollSession.h"
#include "tests/scroll/ScrollTestSupport.h"

namespace quorvel {
namespace {

using namespace scrolltest;
using Effect = DockScrollEffect;

// The limit is 2 - 0.001 = 1.999 s after the last restart. record() keeps the larger time, so
// reports that arrive out of order cannot reopen the window early.
TEST(DockRestartLimiter, AllowsFromExactlyTheSlackBeforeTwoSecondsAndNeverMovesBack) {
    DockRestartLimiter limiter;
    EXPECT_TRUE(limiter.allows(0.0));  // never restarted
    limiter.record(0.0);
    EXPECT_FALSE(limiter.allows(1.998));
    EXPECT_TRUE(limiter.allows(1.999));
    EXPECT_DOUBLE_EQ(limiter.nextAllowed(), 2.0);
    limiter.record(5.0);
    limiter.record(3.0);
    EXPECT_EQ(limiter.lastRestart, 5.0);
    // The difference is what counts: at 0.01 + 1.999 (2.009) the difference is a hair short.
    DockRestartLimiter rounding;
    rounding.lastRestart = 0.01;
    EXPECT_FALSE(rounding.allows(0.01 + 1.999));
}

// With no profile or just one there is nothing to step to. The samples must be left out of the
// stepper altogether, or they would delay the first real step once profiles are added.
TEST(DockScrollSession, FewerThanTwoProfilesNeverFeedTheStepper) {
    for (int count : {0, 1}) {
        DockScrollSession session(0.6);
        for (double t : {0.0, 0.05, 0.1}) {
            EXPECT_EQ(session.scroll(notch(-1, t), std::nullopt, library(count), true),
                      Effect::nothing());
        }
        EXPECT_FALSE(session.target());
        // Had the stepper seen those samples, it would still be in its debounce now.
        EXPECT_EQ(session.scroll(notch(-1, 0.15), std::nullopt, library(3), true),
                  Effect::preview(id(1)));
    }
}

TEST(DockScrollSession, FirstStepFromAnUnknownDockPreviewsTheFirstProfileEitherWay) {
    for (double delta : {-1.0, 1.0}) {
        // No current profile and one that is not in the library (9 of 3) are treated alike: there
        // is no position to step from, so both directions begin at the first profile.
        for (std::optional<Uuid> current : {std::optional<Uuid>(), std::optional(id(9))}) {
            DockScrollSession session(0.6);
            EXPECT_EQ(session.scroll(notch(delta, 0), current, library(3), false),
                      Effect::preview(id(1)));
        }
    }
}

// A negative delta moves forward. From profile 2 the first step gives 3; the second gives 1 when
// wrapping and stays on 3 when not.
TEST(DockScrollSession, StepsThroughTheLibraryWrappingOrStoppingAtTheEnds) {
    const struct {
        bool wraps;
        std::vector<double> deltas;
        std::vector<Effect> effects;
    } cases[] = {
        {true, {-1, -1}, {Effect::preview(id(3)), Effect::preview(id(1))}},
        {false, {-1, -1}, {Effect::preview(id(3)), Effect::preview(id(3))}},
        {true, {1, 1}, {Effect::preview(id(1)), Effect::preview(id(3))}},
        {false, {1, 1}, {Effect::preview(id(1)), Effect::preview(id(1))}},
    };
    for (const auto& c : cases) {
        DockScrollSession session(0.6);
        double t = 0;
        // 0.3 s between notches lets each one count as a step. The current profile passed in
        // remains 2, so the second step can only continue from the preview.
        for (std::size_t i = 0; i < c.deltas.size(); ++i, t += 0.3) {
            EXPECT_EQ(session.scroll(notch(c.deltas[i], t), id(2), library(3), c.wraps),
                      c.effects[i])
                << "wraps " << c.wraps << " step " << i;
        }
    }
}

TEST(DockScrollSession, SamplesWithoutAStepRestartTheCountdownButKeepTheTarget) {
    DockScrollSession session(0.6);
    EXPECT_EQ(session.scroll(notch(-1, 0), id(1), library(3), true), Effect::preview(id(2)));
    // Inside the debounce: activity, not a step.
    EXPECT_EQ(session.scroll(notch(-1, 0.1), id(1), library(3), true), Effect::nothing());
    // The phase holds the time of the latest sample, which is where the countdown starts, so a
    // switch cannot fire while the user is still scrolling.
    EXPECT_EQ(session.phase(), DockScrollSession::Phase::preview(id(2), 0.1));
    EXPECT_EQ(session.scroll(momentum(0.5), id(1), library(3), true), Effect::nothing());
    EXPECT_EQ(session.phase(), DockScrollSession::Phase::preview(id(2), 0.5));

    // Momentum never opens a card by itself; it only prolongs one that is there.
    DockScrollSession idle(0.6);
    EXPECT_EQ(idle.scroll(momentum(0), id(1), library(3), true), Effect::nothing());
    EXPECT_FALSE(idle.target());
}

TEST(DockScrollSession, CountdownEndsAtTheDelayLessTheSlack) {
    DockScrollSession session(0.6);
    session.scroll(notch(-1, 0), id(1), library(3), true);
    EXPECT_EQ(session.tick(0.598, id(1)), Effect::nothing());
    // Due at 0.6 - 0.001 = 0.599. The session records the switch in its own limiter at once,
    // without waiting for a restart to be reported, and goes back to having no target.
    EXPECT_EQ(session.tick(0.599, id(1)), Effect::switchTo(id(2)));
    EXPECT_FALSE(session.target());
    EXPECT_EQ(session.limiter.lastRestart, 0.599);
    EXPECT_EQ(session.tick(0.7, id(1)), Effect::nothing());
}

// When the target is already the current profile, the end of the countdown hides the card. No
// restart follows, so the limiter must stay untouched, or the next real switch would be held back
// for nothing.
TEST(DockScrollSession, ScrollingBackToTheDockProfileHidesWithoutTouchingTheLimiter) {
    DockScrollSession session(0.6);
    session.scroll(notch(-1, 0), id(1), library(3), true);
    EXPECT_EQ(session.scroll(notch(1, 0.3), id(1), library(3), true), Effect::preview(id(1)));
    EXPECT_EQ(session.tick(1.0, id(1)), Effect::hide());
    EXPECT_EQ(session.limiter, DockRestartLimiter());
}

TEST(DockScrollSession, ADueSwitchWaitsForTheLimiterOrGivesUpAtTheCardTimeout) {
    // Restarted at 10; scrolled at 10.9, due at 11.5, allowed from 11.999.
    DockScrollSession waits(0.6);
    waits.limiter.record(10);
    waits.scroll(notch(-1, 10.9), id(1), library(3), true);
    EXPECT_EQ(waits.tick(11.5, id(1)), Effect::nothing());
    EXPECT_EQ(waits.tick(11.998, id(1)), Effect::nothing());
    EXPECT_EQ(waits.tick(11.999, id(1)), Effect::switchTo(id(2)));

    // Restarted far ahead (a later restart reported): the card gives up 4.999 s after the scroll.
    DockScrollSession givesUp(0.6);
    // The next restart is allowed only around 102, far beyond the card's limit of 5 s less the
    // slack, so the card closes at 4.999. Giving up restarts nothing, so the limiter keeps 100.
    givesUp.limiter.record(100);
    givesUp.scroll(notch(-1, 0), id(1), library(3), true);
    EXPECT_EQ(givesUp.tick(4.998, id(1)), Effect::nothing());
    EXPECT_EQ(givesUp.tick(4.999, id(1)), Effect::hide());
    EXPECT_FALSE(givesUp.target());
    EXPECT_EQ(givesUp.limiter.lastRestart, 100);
}

TEST(DockScrollSession, CancelHidesOnlyAnOpenCard) {
    DockScrollSession session(0.6);
    EXPECT_EQ(session.cancel(), Effect::nothing());
    session.scroll(notch(-1, 0), id(1), library(3), true);
    EXPECT_EQ(session.cancel(), Effect::hide());
    // Long after the delay, yet the cancelled target does not come back as a switch.
    EXPECT_EQ(session.tick(1.0, id(1)), Effect::nothing());
}

// Progress is the time since the last sample divided by the delay, 0.25 / 0.5 = 0.5, held between
// 0 and 1. Reading it changes nothing, so the session is still open at 3.0.
TEST(DockScrollSession, ProgressGrowsLinearlyOverTheDelay) {
    DockScrollSession session(0.5);
    EXPECT_EQ(session.progress(1.0), 0);
    session.scroll(notch(-1, 1.0), id(1), library(3), true);
    EXPECT_DOUBLE_EQ(session.progress(1.0), 0);
    EXPECT_DOUBLE_EQ(session.progress(1.25), 0.5);
    EXPECT_DOUBLE_EQ(session.progress(3.0), 1);
    EXPECT_DOUBLE_EQ(session.progress(0.5), 0);  // a clock read before the sample
    // A delay of zero or less gives 0 instead of a division by zero or a negative progress.
    for (double delay : {0.0, -1.0}) {
        session.delay = delay;
        EXPECT_EQ(session.progress(1.25), 0);
    }
}

}  // namespace
}  // namespace quorvel

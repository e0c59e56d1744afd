/*
 * Checks the engine that turns raw wheel samples into card effects, and the pure helpers it relies
 * on for the Dock's band and for the on/off decision. A sample sent through the in-memory tap is
 * filtered against the current context, fed to the session and comes back through onEffect as a
 * preview, hide or switch. Time is passed in with each sample and tick, so no test waits. The tap
 * must be started with update() first, because samples are dropped while it is off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/bars/BarSettings.h"
#include "core/scroll/DockScrollArea.h"
#include "core/scroll/DockScrollEngine.h"
#include "core/scroll/DockScrollGate.h"
#include "tests/scroll/MemoryScrollTap.h"
#include "tests/scroll/ScrollTestSupport.h"

namespace quorvel {
namespace {

using namespace scrolltest;
using Effect = DockScrollEffect;

// An engine over an in-memory tap, a context the test edits, and the effects it forwarded.
struct EngineRig {
    // Shared with the engine, so the test can send samples and read the counters of the very tap
    // the engine drives.
    std::shared_ptr<MemoryScrollTap> tap = std::make_shared<MemoryScrollTap>();
    // Three profiles with the first one current, no Option key needed, a delay of 0.6 s, and a
    // band 70 high from y 830 to 900.
    std::optional<DockScrollContext> context =
        DockScrollContext{library(3), id(1), true, false, 0.6, Rect{0, 830, 1440, 70}};
    int contextCalls = 0;
    std::vector<Effect> effects;
    // The provider reads `context` anew on every call, so a test's edit is seen by the next sample
    // without telling the engine.
    std::shared_ptr<DockScrollEngine> engine = DockScrollEngine::make(tap, [this] {
        ++contextCalls;
        return context;
    });

    EngineRig() {
        engine->onEffect = [this](const Effect& effect) { effects.push_back(effect); };
    }
    // The engine's callbacks hold this rig's address, so a copy would share an engine that still
    // reports to the first rig.
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;
    static BarSettings settings(bool scrollOverDock) {
        BarSettings bars;
        bars.scrollOverDock = scrollOverDock;
        return bars;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void startTap() { ASSERT_TRUE(engine->update(settings(true), true)); }
};

// Inheriting the rig puts its members straight into the test bodies, while a test can still build
// further rigs of its own.
struct EngineFixture : ::testing::Test, EngineRig {};

// update() returns whether the tap runs afterwards and may be repeated: a second call with the
// same answer starts nothing again. A tap that refuses to start gives false and no effect.
TEST_F(EngineFixture, UpdateStartsTheTapOnlyWithTheSettingAndThePermission) {
    EXPECT_FALSE(engine->update(settings(true), false));
    EXPECT_FALSE(engine->update(settings(false), true));
    EXPECT_EQ(tap->starts, 0);
    EXPECT_EQ(tap->stops, 0);  // never stopped a tap that was not running
    EXPECT_TRUE(engine->update(settings(true), true));
    EXPECT_TRUE(engine->update(settings(true), true));
    EXPECT_EQ(tap->starts, 1);

    tap->refuse = true;
    tap->stop();
    EXPECT_FALSE(engine->update(settings(true), true));
    EXPECT_TRUE(effects.empty());
}

// Turning off while a preview is open has to send a hide, or the card would stay up with nothing
// left to close it. The second update() finds no card and adds no effect.
TEST_F(EngineFixture, TurningOffStopsTheTapAndHidesAnOpenCardOnce) {
    startTap();
    tap->send(notch(-1, 0));
    ASSERT_EQ(effects, std::vector{Effect::preview(id(2))});
    EXPECT_FALSE(engine->update(settings(false), true));
    EXPECT_FALSE(tap->isRunning());
    EXPECT_EQ(effects, (std::vector{Effect::preview(id(2)), Effect::hide()}));
    EXPECT_FALSE(engine->update(settings(false), true));
    EXPECT_EQ(effects.size(), 2u);
}

TEST_F(EngineFixture, DropsSamplesThatMustNotCount) {
    startTap();
    const Point inside{100, 880};
    struct Case {
        const char* name;
        std::function<void(EngineRig&)> arrange;
        ScrollSample sample;
    };
    // A plain notch carries no Option key, so it fails only where the context requires one.
    ScrollSample optionUp = notch(-1, 0, inside);
    ScrollSample nanDelta = notch(std::nan(""), 0, inside);
    ScrollSample infLocation = notch(-1, 0, {std::numeric_limits<double>::infinity(), 880});
    const Case cases[] = {
        {"no context", [](EngineRig& f) { f.context.reset(); }, notch(-1, 0, inside)},
        {"no Dock area", [](EngineRig& f) { f.context->area.reset(); }, notch(-1, 0, inside)},
        {"option required, up", [](EngineRig& f) { f.context->requireOption = true; }, optionUp},
        {"a point left of the band", [](EngineRig&) {}, notch(-1, 0, {-1, 880})},
        {"a point above the band", [](EngineRig&) {}, notch(-1, 0, {100, 829})},
        {"a NaN delta", [](EngineRig&) {}, nanDelta},
        {"an infinite location", [](EngineRig&) {}, infLocation},
    };
    for (const auto& c : cases) {
        // A new rig for each case, so that no debounce or open preview carries over from the one
        // before.
        EngineRig fixture;
        fixture.startTap();
        c.arrange(fixture);
        fixture.tap->send(c.sample);
        // Cases that emptied or changed the context need it restored below, otherwise the second
        // notch would be dropped for the same reason.
        EXPECT_TRUE(fixture.effects.empty()) << c.name;
        // The stepper never saw it: a real notch right after still steps.
        fixture.context =
            DockScrollContext{library(3), id(1), true, false, 0.6, Rect{0, 830, 1440, 70}};
        fixture.tap->send(notch(-1, 0.01, inside));
        EXPECT_EQ(fixture.effects, std::vector{Effect::preview(id(2))}) << c.name;
    }
}

TEST_F(EngineFixture, CountsSamplesOnTheBandsEdgesAndWithOptionHeld) {
    startTap();
    context->requireOption = true;
    // The band's right and top edge at once: 0 + 1440 and 830 both still count as inside.
    ScrollSample corner = notch(-1, 0, {1440, 830});
    corner.option = true;
    tap->send(corner);
    EXPECT_EQ(effects, std::vector{Effect::preview(id(2))});
}

TEST_F(EngineFixture, SamplesAfterStopAndAfterTheEngineIsGoneAreDropped) {
    startTap();
    // Copied so that it can be called later, like a tap delivering an event that was already on
    // its way when it was stopped.
    auto handler = tap->handler;
    engine->update(settings(false), true);
    handler(notch(-1, 0));
    EXPECT_TRUE(effects.empty());
    engine.reset();
    handler(notch(-1, 1));  // must not touch a destroyed engine
}

TEST_F(EngineFixture, TheDelayOfTheContextTakesEffectWithTheNextAcceptedSample) {
    startTap();
    tap->send(notch(-1, 0));
    // Changing the context alone does not reach the session; it takes a sample to carry the new
    // delay over.
    context->delay = 1.5;
    engine->tick(0.6);  // the session still counts 0.6
    EXPECT_EQ(effects.back(), Effect::switchTo(id(2)));

    // The context still names profile 1 as current, so this step previews profile 2 again.
    tap->send(notch(-1, 5));
    tap->send(notch(-1, 5.1));  // accepted, no step: now the delay is 1.5
    // 0.7 s after the last sample the old delay of 0.6 would already have switched. With 1.5 the
    // switch is due at 5.1 + 1.5 = 6.6.
    engine->tick(5.8);
    EXPECT_EQ(effects.back(), Effect::preview(id(2)));
    engine->tick(6.6);
    EXPECT_EQ(effects.back(), Effect::switchTo(id(2)));
}

// The provider is not called for a tick without a card, so an idle engine costs no context lookup.
// With a card open and no context, the current profile is unknown, so the target counts as
// different and the switch goes ahead.
TEST_F(EngineFixture, TicksAskForTheContextOnlyWhileACardShows) {
    startTap();
    engine->tick(1);
    EXPECT_EQ(contextCalls, 0);
    tap->send(notch(-1, 0));
    context.reset();  // no context: ticks run with no current profile
    engine->tick(0.6);
    EXPECT_EQ(effects.back(), Effect::switchTo(id(2)));
}

TEST_F(EngineFixture, NoteRestartKeepsTheLaterTimeAndDelaysTheSwitch) {
    startTap();
    engine->noteRestart(10);
    // An earlier time arriving late must not shorten the wait that the restart at 10 began.
    engine->noteRestart(4);
    EXPECT_EQ(engine->session().limiter.lastRestart, 10);
    // Due at 10.5 + 0.6 = 11.1, but held back until 10 + 2 less the slack of 0.001, which is
    // 11.999.
    tap->send(notch(-1, 10.5));
    engine->tick(11.2);
    EXPECT_EQ(effects.back(), Effect::preview(id(2)));
    engine->tick(11.999);
    EXPECT_EQ(effects.back(), Effect::switchTo(id(2)));
}

TEST_F(EngineFixture, CancelForwardsHideOnlyForAnOpenCard) {
    startTap();
    engine->cancel();
    EXPECT_TRUE(effects.empty());
    tap->send(notch(-1, 0));
    engine->cancel();
    EXPECT_EQ(effects.back(), Effect::hide());
}

// Screen frames have their origin at the bottom left with y going up, while the result has y going
// down from the primary screen's top. The last argument, 900, is that screen's height, so a bottom
// Dock of 70 starts at 900 - 70 = 830. The upper screen begins at 900, which becomes 0, so its
// band of 50 starts at -50.
TEST(DockScrollArea, TheBandOfTheDocksEdgeInWindowServerCoordinates) {
    const std::vector<ScreenArea> oneScreen = {{{0, 0, 1440, 900}, {0, 70, 1440, 805}}};
    // A second screen above the first (negative y in window-server space).
    const std::vector<ScreenArea> twoScreens = {oneScreen[0],
                                                {{200, 900, 1024, 768}, {200, 900, 1024, 743}}};
    const struct {
        const char* name;
        std::vector<ScreenArea> screens;
        DockSpot spot;
        bool showing;
        std::optional<Rect> expected;
    } cases[] = {
        {"bottom", oneScreen, {0, DockPosition::bottom, 70, true}, true, Rect{0, 830, 1440, 70}},
        {"right", oneScreen, {0, DockPosition::right, 70, true}, true, Rect{1370, 0, 70, 900}},
        {"left, hidden Dock",
         oneScreen,
         {0, DockPosition::left, 64, false},
         true,
         Rect{0, 0, 64, 900}},
        {"bottom of a screen above",
         twoScreens,
         {1, DockPosition::bottom, 50, true},
         true,
         Rect{200, -50, 1024, 50}},
        {"not showing", oneScreen, {0, DockPosition::bottom, 70, true}, false, std::nullopt},
        {"screen index past the end",
         oneScreen,
         {1, DockPosition::bottom, 70, true},
         true,
         std::nullopt},
        {"negative screen index",
         oneScreen,
         {-1, DockPosition::bottom, 70, true},
         true,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // `showing` decides whether there is a band: the hidden left Dock still gets one because
        // it is true there. An index outside the list gives no band instead of reading past its
        // end.
        EXPECT_EQ(DockScrollArea::rect(c.screens, c.spot, c.showing, 900), c.expected) << c.name;
    }
}

// Both ends belong to the band, so y 830 and y 830 + 70 = 900 are in, while 829 and 901 are out.
TEST(DockScrollArea, ContainsEveryEdgeAndNothingForNone) {
    const Rect band{0, 830, 1440, 70};
    for (Point inside : {Point{0, 830}, Point{1440, 900}, Point{720, 865}}) {
        EXPECT_TRUE(DockScrollArea::contains(band, inside));
    }
    for (Point outside : {Point{-0.5, 850}, Point{1441, 850}, Point{10, 829}, Point{10, 901}}) {
        EXPECT_FALSE(DockScrollArea::contains(band, outside));
    }
    EXPECT_FALSE(DockScrollArea::contains(std::nullopt, {0, 0}));
}

// Goes through all four combinations, so the tap runs for just one of them. After a request
// exactly one of the two flags is set: the first when it was granted, the second when it was not.
TEST(DockScrollGate, TheTapRunsWithTheSettingAndThePermissionOnly) {
    BarSettings bars;
    for (bool on : {false, true}) {
        bars.scrollOverDock = on;
        for (bool granted : {false, true}) {
            EXPECT_EQ(DockScrollGate::tapRuns(bars, granted), on && granted);
        }
    }
    EXPECT_EQ(DockScrollGate::turnOn(true), DockScrollGate::TurnOn::enable);
    EXPECT_EQ(DockScrollGate::turnOn(false), DockScrollGate::TurnOn::explainFirst);
    EXPECT_EQ(DockScrollGate::afterRequest(true), (DockScrollGate::AfterRequest{true, false}));
    EXPECT_EQ(DockScrollGate::afterRequest(false), (DockScrollGate::AfterRequest{false, true}));
}

}  // namespace
}  // namespace quorvel

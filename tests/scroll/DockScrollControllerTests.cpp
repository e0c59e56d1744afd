/*
 * Steps a controller by hand through launch, wheel notches and clock ticks, and checks what
 * reaches the state, the card, the model and the tap. A test sets the permission and the setting
 * before the launch, sends a notch to open a preview, then moves `now` forward and calls tick(),
 * since only a tick acts on elapsed time. Work that the settings queue runs in settle(), and the
 * permission poll needs real time, which runFor gives it. The fixture's counters show how often a
 * collaborator was used, not just the final result.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/scroll/DockScrollEngine.h"
#include "tests/scroll/ScrollAppFixture.h"

namespace quorvel::test {
namespace {

// Runs queued work (the settings' sync) and the permission poll's timers for up to `ms`.
void runFor(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    // The predicate is tested before each round, so a condition that already holds returns at
    // once. Running out of time is silent, so callers assert the condition again afterwards.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

using DockScrollControllerTest = ScrollAppFixture;

// The switch-off must reach both the model and the stored settings, or the next start would find
// the setting on again. needsPermission() stays true although the setting is now off.
TEST_F(DockScrollControllerTest, LaunchWithTheSettingOnButNoPermissionSwitchesItOff) {
    setScrollOverDock(true);
    makeController().launch();
    settle();
    EXPECT_FALSE(model().settings().bars.scrollOverDock);
    EXPECT_EQ(storedSettings()["bars"]["scrollOverDock"], false);
    EXPECT_TRUE(controller().state().needsPermission());
    EXPECT_EQ(tap->starts, 0);
}

// Zero preflights is the point here: with the setting off, the permission is not even looked up.
TEST_F(DockScrollControllerTest, LaunchWithTheSettingOffNeverAsksForThePermission) {
    makeController().launch();
    settle();
    EXPECT_EQ(permission->preflights, 0);
    EXPECT_EQ(tap->starts, 0);
    EXPECT_FALSE(controller().state().needsPermission());
}

// A Dock restart can be reported before launch() has made an engine, so the call has to cope with
// a null one and must not create it.
TEST_F(DockScrollControllerTest, NoteDockRestartBeforeTheLaunchDoesNothing) {
    makeController().noteDockRestart();
    EXPECT_EQ(controller().engine(), nullptr);
}

TEST_F(DockScrollControllerTest, ANotchPreviewsTheNextProfileAndTheDockSwitchesWhenItRests) {
    permission->granted = true;
    setScrollOverDock(true);
    makeController().launch();
    ASSERT_TRUE(tap->isRunning());

    // The Dock's current profile is a, so one notch leads to b. No profile is active in the
    // library yet; the current one comes from the context.
    notch();
    EXPECT_EQ(controller().state().target(), b);
    EXPECT_EQ(card->shows, 1);
    // 0.3 s is long enough for the second notch to count as a step and shorter than the 0.6 s
    // delay, so the first preview has not switched yet.
    now += 0.3;
    notch();  // a second preview: the target moves on, progress starts again, one card
    EXPECT_EQ(controller().state().target(), c);
    EXPECT_EQ(controller().state().progress(), 0);
    EXPECT_EQ(card->shows, 2);

    // 0.3 s of the 0.6 s delay gives a progress of 0.5. The tolerance absorbs the rounding from
    // adding to `now` repeatedly.
    now += 0.3;
    controller().tick();
    EXPECT_NEAR(controller().state().progress(), 0.5, 1e-9);
    EXPECT_GE(card->places, 1);

    // Starts as true so that the test also fails if busyChanged never arrives. The card has to be
    // gone by the time the model turns busy, not merely at the end of the switch.
    bool cardUpWhenSwitching = true;
    QObject::connect(&model(), &AppModel::busyChanged, [&] {
        if (model().busy()) cardUpWhenSwitching = card->showing;
    });
    // Now 0.6 s have passed since the last notch, so this tick is the one that switches.
    now += 0.3;
    controller().tick();
    EXPECT_FALSE(cardUpWhenSwitching);
    EXPECT_EQ(model().library().activeID, c);
    EXPECT_FALSE(controller().state().target());
    EXPECT_FALSE(card->showing);
}

TEST_F(DockScrollControllerTest, ASwitchKeepsTwoSecondsFromTheLastRestart) {
    permission->granted = true;
    setScrollOverDock(true);
    makeController().launch();
    model().switchTo(b);  // from the menu: the model tells the controller
    controller().noteDockRestart();
    const double restart = now;
    // The notch steps on from b, which the menu switch made current, so the preview is c.
    notch();
    // The 0.6 s delay is over after 0.7 s, but only 0.7 s of the two seconds since the restart
    // have passed, so the card stays up.
    now += 0.7;
    controller().tick();
    EXPECT_TRUE(controller().state().target()) << "must wait for the limiter";
    now = restart + 2.0;
    controller().tick();
    EXPECT_FALSE(controller().state().target());
    EXPECT_EQ(model().library().activeID, c);
}

TEST_F(DockScrollControllerTest, EscHidesTheCardAndNothingSwitches) {
    permission->granted = true;
    setScrollOverDock(true);
    makeController().launch();
    card->onCancel();  // no card: nothing
    EXPECT_EQ(card->hides, 0);
    notch();
    card->onCancel();
    EXPECT_FALSE(card->showing);
    // Well past the 0.6 s delay: a target that had survived the cancel would switch on this tick.
    now += 1;
    controller().tick();
    EXPECT_EQ(model().library().activeID, std::nullopt);
}

TEST_F(DockScrollControllerTest, ADeletedTargetOrAnEmptiedLibraryHidesTheCardWithoutSwitching) {
    for (bool emptyAll : {false, true}) {
        SCOPED_TRACE(emptyAll ? "library emptied" : "target deleted");
        permission->granted = true;
        setScrollOverDock(true);
        makeController().launch();
        notch();
        ASSERT_TRUE(card->showing);
        // Copied before the edit, because the edit makes the controller drop its target.
        const auto target = *controller().state().target();
        model().editLibrary([&](ProfileLibrary& library) {
            if (emptyAll) {
                library.profiles.clear();
            } else {
                library.remove({target});
            }
        });
        EXPECT_FALSE(card->showing);
        now += 1;
        controller().tick();
        EXPECT_EQ(model().library().activeID, std::nullopt);
        // The second round calls makeController() on the same fixture, so the tap must not still
        // be running from this one.
        tap->stop();
        // Refills the library for the next round, since a notch previews nothing with fewer than
        // two profiles.
        for (const char* name : {"A2", "B2", "C2"}) addProfile(name);
        now += 10;
    }
}

TEST_F(DockScrollControllerTest, TurningTheSettingOffWhileACardShowsStopsTheTapAndHidesIt) {
    permission->granted = true;
    setScrollOverDock(true);
    makeController().launch();
    notch();
    setScrollOverDock(false);
    setScrollOverDock(true);
    setScrollOverDock(false);  // three changes, one sync
    // Counted after the three changes, so only the queued sync is measured. It sees the final
    // value, off, and therefore has no reason to look up the permission.
    const int before = permission->preflights;
    settle();
    EXPECT_EQ(permission->preflights, before);
    EXPECT_FALSE(tap->isRunning());
    EXPECT_FALSE(card->showing);
    EXPECT_FALSE(controller().state().target());
}

TEST_F(DockScrollControllerTest, TheDockAreaAndCurrentProfileAreReusedForHalfASecond) {
    permission->granted = true;
    setScrollOverDock(true);
    makeController().launch();
    controller().context();
    // Exactly half a second still reuses the reading; 0.01 s more makes a new one. A Dock restart
    // drops it at once, whatever its age, because the area may have changed.
    now += 0.5;
    const auto context = controller().context();
    EXPECT_EQ(areaReads, 1);
    EXPECT_EQ(context->current, a);
    now += 0.01;
    controller().context();
    EXPECT_EQ(areaReads, 2);
    controller().noteDockRestart();
    controller().context();
    EXPECT_EQ(areaReads, 3);
}

TEST_F(DockScrollControllerTest, NoDockAreaMeansScrollingDoesNothing) {
    permission->granted = true;
    // Without an area no point can be over the Dock, so the notch is dropped before it can open a
    // card.
    area.reset();
    setScrollOverDock(true);
    makeController().launch();
    notch();
    EXPECT_FALSE(controller().state().target());
    EXPECT_EQ(card->shows, 0);
}

// Without the permission, turnOn() only opens the explanation and leaves the setting alone. With
// it, the setting changes inside the call, but the tap starts with the queued sync, hence the
// settle() before the last check.
TEST_F(DockScrollControllerTest, TurnOnWithThePermissionEnablesAtOnceElseExplains) {
    makeController().launch();
    controller().turnOn();
    EXPECT_TRUE(controller().state().explaining());
    EXPECT_FALSE(model().settings().bars.scrollOverDock);

    controller().state().setExplaining(false);  // Not Now
    EXPECT_FALSE(model().settings().bars.scrollOverDock);

    permission->granted = true;
    controller().turnOn();
    EXPECT_TRUE(model().settings().bars.scrollOverDock);
    settle();
    EXPECT_TRUE(tap->isRunning());
}

TEST_F(DockScrollControllerTest, ContinueGrantedTurnsOnAndRefusedWaitsForThePermission) {
    makeController().launch();
    // The fake grants as soon as it is asked, so continueTurningOn() finishes without a wait. The
    // next test follows a request that is not granted.
    permission->grantOnRequest = true;
    controller().turnOn();
    controller().continueTurningOn();
    EXPECT_FALSE(controller().state().explaining());
    EXPECT_FALSE(controller().state().needsPermission());
    EXPECT_TRUE(model().settings().bars.scrollOverDock);
}

TEST_F(DockScrollControllerTest, TheWaitEndsWhenThePermissionComesOrAfterSixtyChecks) {
    makeController().launch();
    controller().continueTurningOn();
    EXPECT_TRUE(controller().state().waiting());
    EXPECT_TRUE(controller().state().needsPermission());
    runFor(20);
    // Granting in the middle of the wait lets the next check find the permission, which ends the
    // wait and turns the setting on.
    permission->granted = true;
    runFor(1000, [&] { return !controller().state().waiting(); });
    EXPECT_FALSE(controller().state().needsPermission());
    EXPECT_TRUE(model().settings().bars.scrollOverDock);

    permission->granted = false;
    // The first half left the setting on, so it is turned off before the wait that runs out.
    controller().turnOff();
    const int before = permission->preflights;
    controller().continueTurningOn();
    // The limit of 3000 ms leaves room for 60 checks only if they come less than 50 ms apart.
    runFor(3000, [&] { return !controller().state().waiting(); });
    EXPECT_FALSE(controller().state().waiting());
    EXPECT_EQ(permission->preflights - before, 60);
    EXPECT_TRUE(controller().state().needsPermission());
    EXPECT_FALSE(model().settings().bars.scrollOverDock);
}

TEST_F(DockScrollControllerTest, TurningOffCancelsTheWaitAndANewContinueCountsAfresh) {
    makeController().launch();
    controller().continueTurningOn();
    runFor(10);
    controller().turnOff();
    EXPECT_FALSE(controller().state().waiting());
    const int afterOff = permission->preflights;
    // Gives a timer that was left running the time to show itself through a further preflight.
    runFor(30);
    EXPECT_EQ(permission->preflights, afterOff);

    controller().continueTurningOn();
    runFor(3000, [&] { return !controller().state().waiting(); });
    // A full 60 again: checks made before turnOff() are not taken off the new wait.
    EXPECT_EQ(permission->preflights - afterOff, 60);
}

}  // namespace
}  // namespace quorvel::test

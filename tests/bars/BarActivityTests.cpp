#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QThread>
#include <QWheelEvent>

#include "tests/bars/BarControllerTestSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class BarActivityTest : public BarFixture {
protected:
    // Three profiles; the first row shows the second of them.
    void SetUp() override {
        BarFixture::SetUp();
        for (const char* name : {"One", "Two", "Three"}) profiles.push_back(addProfile(name, {}));
        rows = showRows(1);
        editBars([&](BarSettings& bars) {
            bars.update(rows[0], [&](BarRow& row) { row.profileID = profiles[1]; });
        });
        bars().start();
        settle();
    }
    std::optional<Uuid> rowProfile() { return model().settings().bars.row(rows[0])->profileID; }
    // A wheel event over the panel's content: `pixels` from a trackpad, else `angle` eighths
    // of a degree from a wheel.
    void wheel(const Uuid& id, QPoint pixels, QPoint angle,
               Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        QWidget* target = bars().panel(id)->content();
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(target, &event);
    }
    void notchUp(const Uuid& id) { wheel(id, {}, {0, 120}); }
    void pointer(const Uuid& id, bool entering) {
        BarPanel* panel = bars().panel(id);
        if (entering) {
            QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(panel, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(panel, &event);
        }
    }
    std::vector<Uuid> profiles;
    std::vector<Uuid> rows;
};

TEST_F(BarActivityTest, aWheelNotchUpShowsThePreviousProfileUnlessScrollingIsOffOrATileIsDragged) {
    bars().state().setDragging(BarState::Dragged{rows[0], profiles[1], DockSection::apps, 0});
    notchUp(rows[0]);
    EXPECT_EQ(rowProfile(), profiles[1]);
    bars().state().setDragging(std::nullopt);

    editBars([](BarSettings& bars) { bars.scrollOnBars = false; });
    notchUp(rows[0]);
    EXPECT_EQ(rowProfile(), profiles[1]);

    editBars([](BarSettings& bars) { bars.scrollOnBars = true; });
    notchUp(rows[0]);
    EXPECT_EQ(rowProfile(), profiles[0]);
    EXPECT_EQ(model().library().activeID, std::nullopt);  // the Dock's profile is untouched
}

TEST_F(BarActivityTest, trackpadDistanceStepsOnceInADebounceAndWrapsAsSet) {
    wheel(rows[0], {0, 20}, {0, 40});
    wheel(rows[0], {0, 10}, {0, 20});  // 30 points: a step back
    EXPECT_EQ(rowProfile(), profiles[0]);
    seconds_ += 0.1;
    wheel(rows[0], {0, 30}, {0, 60});  // within 0.2 s of the step: nothing
    EXPECT_EQ(rowProfile(), profiles[0]);
    seconds_ += 0.3;
    wheel(rows[0], {0, 30}, {0, 60}, Qt::ScrollMomentum);  // momentum never steps
    EXPECT_EQ(rowProfile(), profiles[0]);

    editBars([](BarSettings& bars) { bars.scrollWraps = false; });
    seconds_ += 1;
    wheel(rows[0], {0, 30}, {0, 60});
    EXPECT_EQ(rowProfile(), profiles[0]);  // the first, and no wrapping
    editBars([](BarSettings& bars) { bars.scrollWraps = true; });
    seconds_ += 1;
    wheel(rows[0], {0, 30}, {0, 60});
    EXPECT_EQ(rowProfile(), profiles[2]);
}

TEST_F(BarActivityTest, aRowNamingNoProfileStepsFromTheOneItShows) {
    editBars([&](BarSettings& bars) {
        bars.update(rows[0], [](BarRow& row) { row.profileID.reset(); });
    });
    wheel(rows[0], {}, {0, -120});  // a notch down: the next after the first shown
    EXPECT_EQ(rowProfile(), profiles[1]);
}

TEST_F(BarActivityTest, aHoverOnlyRowOpensAtOnceAndClosesSomeTimeAfterThePointerLeft) {
    editBars([&](BarSettings& bars) {
        bars.update(rows[0], [](BarRow& row) { row.hoverOnly = true; });
    });
    settle();
    const auto open = [&] { return bars().state().expanded().contains(rows[0]); };
    pointer(rows[0], true);
    EXPECT_TRUE(open());
    pointer(rows[0], false);
    clock_->advance(500ms);
    pointer(rows[0], true);  // back in time: stays open
    pointer(rows[0], false);
    clock_->advance(699ms);
    EXPECT_TRUE(open());
    clock_->advance(1ms);
    EXPECT_FALSE(open());

    // A leave while a tile is dragged does not close it.
    pointer(rows[0], true);
    pointer(rows[0], false);
    bars().state().setDragging(BarState::Dragged{rows[0], profiles[1], DockSection::apps, 0});
    clock_->advance(800ms);
    EXPECT_TRUE(open());
}

TEST_F(BarActivityTest, theOrdinaryRowIgnoresThePointer) {
    pointer(rows[0], true);
    EXPECT_TRUE(bars().state().expanded().empty());
}

TEST_F(BarActivityTest, runningAppsFollowLaunchesAndQuitsOfRegularApps) {
    AppBundle mail{QStringLiteral("/Applications/Mail.app"),
                   QStringLiteral("com.example.Mail"),
                   QStringLiteral("Mail"),
                   QStringLiteral("Mail"),
                   {},
                   true};
    AppBundle plain{QStringLiteral("/Applications/Plain.app"),
                    {},
                    QStringLiteral("Plain"),
                    QStringLiteral("Plain"),
                    {},
                    true};
    AppBundle agent{QStringLiteral("/Applications/Agent.app"),
                    QStringLiteral("com.example.Agent"),
                    QStringLiteral("Agent"),
                    QStringLiteral("Agent"),
                    {},
                    false};
    const qint64 pid = workspace_->launch(mail).pid;
    workspace_->launch(plain);
    QSignalSpy running(&bars().state(), &BarState::runningChanged);
    workspace_->launch(agent);
    EXPECT_EQ(running.count(), 0);
    EXPECT_EQ(bars().state().running(), (std::set<std::string>{"com.example.Mail"}));
    EXPECT_EQ(bars().state().runningPaths(),
              (std::set<std::string>{"/Applications/Mail.app", "/Applications/Plain.app"}));
    ASSERT_EQ(bars().state().runningApps().size(), 2u);
    EXPECT_EQ(bars().state().runningApps()[1],
              (RunningApp{std::nullopt, "/Applications/Plain.app", "Plain"}));

    workspace_->terminate(pid);
    EXPECT_TRUE(bars().state().running().empty());
}

TEST_F(BarActivityTest, onlyAMirrorBarMakesTheTickReadTheDock) {
    const int reads = preferences_->reads;
    for (int i = 0; i < 16; ++i) bars().tick();
    EXPECT_EQ(preferences_->reads, reads);

    setSecondScreenBar(DisplayBarMode::mirror);
    ASSERT_TRUE(bars().state().dockLayout());
    setDock({"Finder", "Mail", "Notes"});
    for (int i = 0; i < 7; ++i) bars().tick();  // within 2 s of the synchronisation's read
    const int before = preferences_->reads;
    bars().tick();
    bars().tick();
    EXPECT_LE(preferences_->reads - before, 1);
    EXPECT_EQ(bars().state().dockLayout()->apps().size(), 3u);
}

// A window list that says when it changes, as the X server's does.
class FollowedWindowsTest : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        windows_->setTellsChanges(true);
        rows = showRows(2);
        bars().start();
        settle();
    }
    // Runs the tick as its timer would, until it sleeps; false when it never does.
    bool tickUntilAsleep() {
        for (int i = 0; i < 8 && bars().ticking(); ++i) bars().tick();
        return !bars().ticking();
    }
    // Runs the event loop until the workspace stops looking for applications.
    bool lookEnds() {
        QDeadlineTimer deadline(10000);
        while (workspace_->watching()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        return true;
    }
    static ScannedWindow window(Rect bounds) {
        ScannedWindow made;
        made.pid = 4242;
        made.bounds = bounds;
        return made;
    }
    std::vector<Uuid> rows;
};

TEST_F(FollowedWindowsTest, theTickSleepsUntilSomethingItFollowsChanges) {
    ASSERT_TRUE(tickUntilAsleep());
    const int scans = windows_->scans();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows_->scans(), scans) << "a sleeping tick looked at the windows";

    // A full-screen window wakes it, and its pass hides the rows.
    windows_->setWindows({window({0, 0, 1440, 900})});
    EXPECT_TRUE(bars().ticking());
    ASSERT_TRUE(tickUntilAsleep());
    EXPECT_FALSE(shown(rows[0]));
    windows_->setWindows({});
    ASSERT_TRUE(tickUntilAsleep());
    EXPECT_TRUE(shown(rows[0]));

    // A read of the live Dock wakes it: the Dock's edge may have moved.
    model().setCurrent(DockLayout::make({}, {}, 64));
    EXPECT_TRUE(bars().ticking());
    ASSERT_TRUE(tickUntilAsleep());

    // A drag keeps it going until the tick finds no button held.
    pointer_->setButtonDown(true);
    bars().state().setDragging(BarState::Dragged{rows[0], rows[0], DockSection::apps, 0});
    for (int i = 0; i < 8; ++i) bars().tick();
    EXPECT_TRUE(bars().ticking());
    pointer_->setButtonDown(false);
    bars().tick();
    EXPECT_FALSE(bars().state().dragging());
    EXPECT_FALSE(bars().ticking());
}

TEST_F(FollowedWindowsTest, aMirrorBarKeepsTheTickGoingForItsDockReads) {
    setSecondScreenBar(DisplayBarMode::mirror);
    EXPECT_FALSE(tickUntilAsleep());
    setSecondScreenBar(DisplayBarMode::profile);
    EXPECT_TRUE(tickUntilAsleep());
}

TEST_F(FollowedWindowsTest, applicationsAreLookedForWhenWindowsComeOrGoAndNotOtherwise) {
    // The look that observing starts with ends once nothing came or went for a while.
    EXPECT_TRUE(workspace_->watching());
    EXPECT_TRUE(lookEnds());

    windows_->setWindows({window({100, 100, 400, 300})});
    EXPECT_TRUE(workspace_->watching());
    EXPECT_TRUE(lookEnds());
    // A window that only moves starts no look.
    windows_->setWindows({window({200, 150, 400, 300})});
    EXPECT_FALSE(workspace_->watching());

    editBars([](BarSettings& bars) { bars.showRows = false; });
    settle();
    EXPECT_FALSE(bars().observing());
    windows_->setWindows({});
    EXPECT_FALSE(workspace_->watching()) << "windows looked at while no panel is shown";
}

}  // namespace
}  // namespace quorvel::test

// Needs a real X server (run under xvfb-run); skipped when DISPLAY is unset. The whole road of a
// wheel notch: the X11 tap, the controller, the card's window and the Escape grab, over the real
// model with in-memory Dock preferences.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include "app/scroll/DockScrollCardWindow.h"
#include "app/scroll/DockScrollController.h"
#include "core/scroll/DockScrollEngine.h"
#include "platform/scroll/DockScrollTap.h"
#include "platform/scroll/X11InputMonitoringPermission.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

double uptime() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// Runs the event loop until `done` or `ms` ran out; whether it is done.
bool waitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

class ScrollOverDockX11 : public WindowsFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        // The tap and the Escape grab need the X11 platform, which CTest's default is not. It is
        // the platform of the program's one application object, so it stays set for the program.
        if (!QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "xcb");
        WindowsFixture::SetUp();
        a = addProfile("A", layoutOf({"Finder"}));
        b = addProfile("B", layoutOf({"Mail"}));
        c = addProfile("C", layoutOf({"Notes"}));
        setDock(layoutOf({"Finder"}));
        model().setCurrent(layoutOf({"Finder"}));
        AppSettings settings = model().settings();
        settings.bars.scrollOverDock = true;
        model().setSettings(settings);

        DockScrollController::Services services;
        services.tap = std::make_shared<DockScrollTap>(
            [](double x, double y) {
                return Point{x, y};
            },
            &uptime);
        services.permission = std::make_shared<X11InputMonitoringPermission>();
        services.uptime = &uptime;
        services.dockArea = [] { return std::optional(Rect{0, 700, 1280, 100}); };
        controller = std::make_unique<DockScrollController>(model(), services);
        card = std::make_shared<DockScrollCardWindow>(controller->state(), model(), [](QSize size) {
            return std::optional(QRect(QPoint(400, 560), size));
        });
        controller->setCard(card);
        controller->launch();
        ASSERT_TRUE(controller->engine()->isRunning()) << "the tap did not start";
        xdotool({"mousemove", "600", "750"});
    }
    void TearDown() override {
        controller.reset();
        card.reset();
        if (std::getenv("DISPLAY")) WindowsFixture::TearDown();
    }

    Uuid a, b, c;
    std::unique_ptr<DockScrollController> controller;
    std::shared_ptr<DockScrollCardWindow> card;
};

TEST_F(ScrollOverDockX11, aNotchOverTheDockShowsTheCardAndTheDockSwitchesAfterTheDelay_x11) {
    std::vector<double> switches;  // when each switch began
    QObject::connect(&model(), &AppModel::busyChanged, [&] {
        if (model().busy()) switches.push_back(uptime());
    });
    xdotool({"click", "5"});
    ASSERT_TRUE(waitFor([&] { return controller->state().target() == b; }));
    EXPECT_TRUE(card->isShowing());
    ASSERT_TRUE(waitFor([&] { return model().library().activeID == b; }, 3000));
    EXPECT_FALSE(card->isShowing());

    // A second notch within 2 s previews at once but switches no sooner than 2 s after.
    xdotool({"click", "5"});
    ASSERT_TRUE(waitFor([&] { return controller->state().target() == c; }));
    ASSERT_TRUE(waitFor([&] { return model().library().activeID == c; }, 4000));
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_GE(switches[1] - switches[0], 1.99);
}

TEST_F(ScrollOverDockX11, escapeWhileTheCardShowsRemovesItAndNothingSwitches_x11) {
    xdotool({"click", "5"});
    ASSERT_TRUE(waitFor([&] { return card->isShowing(); }));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitFor([&] { return !card->isShowing(); }, 1000));
    waitFor([] { return false; }, 900);
    EXPECT_EQ(model().library().activeID, std::nullopt);
}

TEST_F(ScrollOverDockX11, aNotchAwayFromTheDockShowsNothing_x11) {
    xdotool({"mousemove", "600", "200"});
    xdotool({"click", "5"});
    waitFor([] { return false; }, 400);
    EXPECT_FALSE(controller->state().target());
    EXPECT_FALSE(card->isShowing());
}

}  // namespace
}  // namespace quorvel::test

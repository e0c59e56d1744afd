// End to end on a real X server (run under xvfb-run, under the Dock lock: a switch ends every
// process named "Dock"): the tray host, the stand-in Dock at the bottom kept by its keeper, and
// Quorvel with three profiles and "scroll over the Dock" on. Wheel notches come from xdotool.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "app/model/AppModel.h"
#include "app/scroll/DockScrollCard.h"
#include "app/scroll/DockScrollController.h"
#include "app/scroll/DockScrollPanel.h"
#include "app/wiring/QuorvelApp.h"
#include "core/dock/DockLayout.h"
#include "core/dock/PlistCoding.h"
#include "tests/shell/EndToEndTestSupport.h"
#include "tests/support/AppTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}

// The accessible name of the card on screen; empty when none shows.
QString shownCard() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* panel = qobject_cast<DockScrollPanel*>(window);
        if (!panel || !panel->isVisible()) continue;
        if (auto* card = panel->findChild<DockScrollCard*>()) return card->accessibleName();
    }
    return {};
}

void pause(int ms) {
    waitUntil([] { return false; }, ms);
}

TEST(ScrollEndToEnd, NotchesOverTheDockPreviewAndSwitchEscapeCancelsElsewhereNothing) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run me under xvfb-run";
    EndToEndHome home;
    const fs::path& applications = home.applications;
    const fs::path& preferences = home.dockPreferences;
    const DomainDictionary first = dockDomain(applications, {"Mail"}, 48);
    writeFile(preferences, PlistCoding::binaryData(first));

    EndToEndApplication application("scroll_end_to_end");
    BarSettings bars;
    bars.scrollOverDock = true;
    AppSettings(true, bars).save();

    Helpers helpers;
    const qint64 keeper = helpers.startTrayAndDock(QStringLiteral(QUORVEL_KEEP_DOCK),
                                                   QStringLiteral(QUORVEL_DOCK_PROGRAM));
    ASSERT_NE(keeper, 0) << "the tray host or the keeper's Dock did not come up";
    const qint64 firstDock = dockUnder(keeper);

    {
        QuorvelApp app;
        app.launch();
        AppModel& model = app.model();
        // The library is read in the background; profiles can be added once it is there.
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); }, 5000))
            << "the library did not load";
        ASSERT_TRUE(model.settings().bars.scrollOverDock) << "the tap could not start";
        // Scrolling starts a turn of the event loop after the library is there.
        ASSERT_TRUE(waitUntil([] { return DockScrollController::shared().started(); }, 5000))
            << "scrolling did not start";
        const Uuid mail = addProfileTo(model, "Mail", DockLayout(first));
        const Uuid notes =
            addProfileTo(model, "Notes", DockLayout(dockDomain(applications, {"Notes"}, 48)));
        const Uuid terminal =
            addProfileTo(model, "Terminal", DockLayout(dockDomain(applications, {"Terminal"}, 48)));
        model.editLibrary([&](ProfileLibrary& library) { library.activeID = mail; });
        std::vector<double> switches;  // when each switch began
        QObject::connect(&model, &AppModel::busyChanged, [&] {
            if (model.busy()) switches.push_back(now());
        });
        const DockScrollState& state = DockScrollController::shared().state();

        // Over the Dock's strip (71 points at the bottom of 1280 × 800).
        xdotool({"mousemove", "640", "780"});
        double notch = now();
        xdotool({"click", "5"});
        ASSERT_TRUE(waitUntil([] { return shownCard().contains(QStringLiteral("Notes")); }, 1000))
            << "no card naming the next profile";
        EXPECT_EQ(state.target(), notes);
        ASSERT_TRUE(waitUntil([&] { return model.library().activeID == notes; }, 3000));
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_GE(switches[0] - notch, 0.55);
        EXPECT_LT(switches[0] - notch, 1.5);
        EXPECT_TRUE(shownCard().isEmpty());
        EXPECT_EQ(DockLayout(readDomain(preferences)),
                  DockLayout(dockDomain(applications, {"Notes"}, 48)));
        qint64 secondDock = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                secondDock = dockUnder(keeper);
                return secondDock != 0 && secondDock != firstDock;
            },
            5000))
            << "the Dock was not restarted";

        // A notch within 2 s of that switch previews at once, switches no sooner than 2 s after.
        xdotool({"click", "5"});
        ASSERT_TRUE(
            waitUntil([] { return shownCard().contains(QStringLiteral("Terminal")); }, 1000));
        EXPECT_LT(now() - switches[0], 2.0);
        ASSERT_TRUE(waitUntil([&] { return model.library().activeID == terminal; }, 4000));
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_GE(switches[1] - switches[0], 1.99);
        EXPECT_EQ(DockLayout(readDomain(preferences)),
                  DockLayout(dockDomain(applications, {"Terminal"}, 48)));

        // Escape while the card shows removes it, and nothing switches.
        waitUntil([&] { return !model.busy(); }, 3000);
        xdotool({"click", "4"});
        ASSERT_TRUE(waitUntil([] { return shownCard().contains(QStringLiteral("Notes")); }, 1000));
        xdotool({"key", "Escape"});
        EXPECT_TRUE(waitUntil([] { return shownCard().isEmpty(); }, 1000));
        pause(2500);
        EXPECT_EQ(switches.size(), 2u);
        EXPECT_EQ(model.library().activeID, terminal);

        // Away from the Dock a notch shows nothing.
        xdotool({"mousemove", "640", "300"});
        xdotool({"click", "5"});
        pause(500);
        EXPECT_TRUE(shownCard().isEmpty());
        EXPECT_FALSE(state.target());
        EXPECT_EQ(switches.size(), 2u);
    }
    helpers.stopAll();
}

}  // namespace
}  // namespace quorvel::test

// End to end on a real X server with a tray (run under xvfb-run): a Dock shaped as Macs write it
// (bookmarks and aliases of many sizes in no order, texts beyond ASCII) is saved as a profile from
// the panel, Quorvel quits from the panel, and the program started again has the profile, its
// tiles the Dock's.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/model/AppModel.h"
#include "app/panel/MenuBarExtra.h"
#include "app/panel/PanelWindow.h"
#include "app/views/PanelButton.h"
#include "app/wiring/QuorvelApp.h"
#include "base/Files.h"
#include "core/dock/DockLayout.h"
#include "core/profiles/LibraryFile.h"
#include "platform/TrayIconPlace.h"
#include "tests/shell/EndToEndTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

PanelButton* panelButton(MenuBarExtra& extra, const QString& name) {
    for (PanelButton* button : extra.panelWindow().panel().findChildren<PanelButton*>()) {
        if (button->accessibleName() == name && button->isVisible()) return button;
    }
    return nullptr;
}

bool openPanel(MenuBarExtra& extra) {
    emit extra.trayIcon().activated(QSystemTrayIcon::Trigger);
    return waitUntil([&] { return extra.panelWindow().isVisible(); }, 5000);
}

// The library's damaged copies in its folder: none while every start read it.
int damagedCopies(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().starts_with("profiles (damaged") ? 1 : 0;
    }
    return count;
}

TEST(ShellEndToEnd, ARealDockSavedFromThePanelIsThereAfterARestart) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run me under xvfb-run";
    EndToEndHome home;
    writeFile(home.dockPreferences,
              files::readBytes(fs::path(QUORVEL_TEST_DATA) / "dock" / "mac-studio.bplist",
                               "Cannot read the fixture"));
    const DockLayout dock(readDomain(home.dockPreferences));
    ASSERT_GE(dock.apps().size(), 20u);

    EndToEndApplication application("shell_restart_x11");
    AppSettings(true, BarSettings()).save();
    Helpers helpers;
    ASSERT_NE(helpers.startTrayAndDock(QStringLiteral(QUORVEL_KEEP_DOCK),
                                       QStringLiteral(QUORVEL_DOCK_PROGRAM)),
              0)
        << "the tray host or the keeper's Dock did not come up";
    const fs::path data = home.root / "data" / "Quorvel";

    Uuid savedID;
    {
        QuorvelApp app;
        app.launch();
        MenuBarExtra& extra = app.menuBarExtra();
        ASSERT_TRUE(waitUntil([&] { return trayIconPlace(extra.trayIcon()).left() > 1000; }, 10000))
            << "the tray icon was not shown";
        AppModel& model = app.model();
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); }, 5000)) << "no library loaded";

        ASSERT_TRUE(openPanel(extra));
        PanelButton* save = panelButton(extra, QStringLiteral("Save Current Dock as Profile…"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(model.library().count(), 1u);
        savedID = model.library().profiles.front().id;
        EXPECT_TRUE(model.library().profiles.front().layout == dock);

        // Quit from the panel, as a user does: the pending save is written on the way out.
        waitUntil([&] { return !extra.panelWindow().isVisible(); }, 2000);
        ASSERT_TRUE(openPanel(extra));
        PanelButton* quit = panelButton(extra, QStringLiteral("Quit Quorvel"));
        ASSERT_NE(quit, nullptr);
        QTimer::singleShot(0, quit, [quit] { QTest::mouseClick(quit, Qt::LeftButton); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_FALSE(model.problem().has_value()) << model.problem()->toStdString();
    }
    ASSERT_TRUE(fs::exists(data / "profiles.json"));

    // Started again, the program reads the library; what it holds is written once more as it
    // quits, so a library it could not read would leave an empty list behind.
    QProcess again;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("quorvel.model.debug=true"));
    again.setProcessEnvironment(environment);
    again.start(QStringLiteral(QUORVEL_PROGRAM), {});
    ASSERT_TRUE(again.waitForStarted(5000));
    QByteArray log;
    const bool loaded = waitUntil(
        [&] {
            log += again.readAllStandardError();
            return log.contains("The library is loaded:");
        },
        15000);
    EXPECT_TRUE(loaded) << log.toStdString();
    EXPECT_TRUE(log.contains("The library is loaded: 1 profiles")) << log.toStdString();
    again.terminate();
    ASSERT_TRUE(waitUntil([&] { return again.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(again.exitCode(), 0) << log.toStdString();

    EXPECT_EQ(damagedCopies(data), 0) << "the library was moved aside";
    const ProfileLibrary written = LibraryFile(data / "profiles.json").load();
    ASSERT_EQ(written.count(), 1u);
    EXPECT_EQ(written.profiles.front().id, savedID);
    EXPECT_TRUE(written.profiles.front().layout == dock);
    helpers.stopAll();
}

}  // namespace
}  // namespace quorvel::test

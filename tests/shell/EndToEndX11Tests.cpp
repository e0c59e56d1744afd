// End to end on a real X server with a tray (run under xvfb-run): the stand-in Dock kept
// running by its keeper, Quorvel with its tray icon on a temporary home. The current Dock is
// saved as a profile from the panel, the Dock's preferences change, and the panel switches back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include "app/model/AppModel.h"
#include "app/panel/MenuBarExtra.h"
#include "app/panel/PanelWindow.h"
#include "app/shell/AppWindows.h"
#include "app/views/PanelButton.h"
#include "app/wiring/QuorvelApp.h"
#include "core/dock/DockKey.h"
#include "core/dock/DockLayout.h"
#include "core/dock/DockTile.h"
#include "core/dock/PlistCoding.h"
#include "platform/TrayIconPlace.h"
#include "tests/shell/EndToEndTestSupport.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// The tray icon's own widget, where a click on the icon lands.
QWidget* trayIconWidget() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) return widget;
    }
    return nullptr;
}

void clickTrayIcon(MenuBarExtra& extra) {
    if (QWidget* icon = trayIconWidget()) {
        QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    } else {
        emit extra.trayIcon().activated(QSystemTrayIcon::Trigger);
    }
}

PanelButton* panelButton(MenuBarExtra& extra, const QString& name) {
    for (PanelButton* button : extra.panelWindow().panel().findChildren<PanelButton*>()) {
        if (button->accessibleName() == name && button->isVisible()) return button;
    }
    return nullptr;
}

bool hasCheckMark(PanelButton* row) {
    for (QWidget* child : row->findChildren<QWidget*>()) {
        if (child->accessibleName() == QStringLiteral("Current") && child->isVisible()) return true;
    }
    return false;
}

TEST(ShellEndToEnd, SaveFromThePanelChangeTheDockAndSwitchBack) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run me under xvfb-run";
    EndToEndHome home;
    const fs::path& applications = home.applications;
    const fs::path& preferences = home.dockPreferences;
    writeFile(preferences,
              PlistCoding::binaryData(dockDomain(applications, {"Mail", "Notes"}, 48)));

    EndToEndApplication application("shell_end_to_end");
    AppSettings(true, BarSettings()).save();

    Helpers helpers;
    const qint64 keeper = helpers.startTrayAndDock(QStringLiteral(QUORVEL_KEEP_DOCK),
                                                   QStringLiteral(QUORVEL_DOCK_PROGRAM));
    ASSERT_NE(keeper, 0) << "the tray host or the keeper's Dock did not come up";
    const qint64 firstDock = dockUnder(keeper);

    {
        QuorvelApp app;
        app.launch();
        MenuBarExtra& extra = app.menuBarExtra();
        // Shown once the tray host has taken the icon in, at the top right.
        ASSERT_TRUE(waitUntil([&] { return trayIconPlace(extra.trayIcon()).left() > 1000; }, 30000))
            << "the tray icon was not shown";
        EXPECT_EQ(app.windows().window(QStringLiteral("main")), nullptr);
        AppModel& model = app.model();
        EXPECT_EQ(model.current(), DockLayout(readDomain(preferences)));
        // The library is read in the background; the panel's actions wait for it.
        ASSERT_TRUE(waitUntil([&] { return !model.loading(); }, 30000))
            << "the library did not load";

        // Save the current Dock from the panel.
        clickTrayIcon(extra);
        ASSERT_TRUE(waitUntil([&] { return extra.panelWindow().isVisible(); }, 30000));
        // Right below the icon (the tray host may still be settling by a pixel or two).
        const QRect icon = trayIconPlace(extra.trayIcon());
        EXPECT_NEAR(extra.panelWindow().geometry().top(), icon.bottom() + 1 + 4, 4);
        EXPECT_GE(extra.panelWindow().geometry().right(), icon.left());
        PanelButton* save = panelButton(extra, QStringLiteral("Save Current Dock as Profile…"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_EQ(model.library().count(), 1u);
        const Profile saved = model.library().profiles.front();
        EXPECT_EQ(saved.layout, DockLayout(readDomain(preferences)));

        // The Dock changes behind Quorvel's back.
        writeFile(preferences, PlistCoding::binaryData(dockDomain(applications, {"Terminal"}, 64)));

        // Switch back from the panel, which reads the Dock as it shows.
        waitUntil([&] { return !extra.panelWindow().isVisible(); }, 30000);
        clickTrayIcon(extra);
        ASSERT_TRUE(waitUntil([&] { return extra.panelWindow().isVisible(); }, 30000));
        PanelButton* row = panelButton(extra, QString::fromStdString(saved.name));
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(hasCheckMark(row));
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_FALSE(model.problem().has_value()) << model.problem()->toStdString();

        // The preferences hold the profile's values, and what they did not keep stays.
        const DomainDictionary after = readDomain(preferences);
        EXPECT_EQ(DockLayout(after), saved.layout);
        EXPECT_EQ(after.at("wvous-tl-corner"), PlistValue::integer(2));
        // The keeper started the Dock again after it was ended.
        qint64 secondDock = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                secondDock = dockUnder(keeper);
                return secondDock != 0 && secondDock != firstDock;
            },
            30000))
            << "the Dock was not restarted";
        const fs::path data = home.root / "data" / "Quorvel";
        EXPECT_TRUE(fs::exists(data / "Backups" / "Original Dock.plist"));
        // The library file holds the profile, as the active one, once the save has run: the
        // save leaves the model's queue well before its worker has written the file.
        ProfileLibrary written;
        EXPECT_TRUE(waitUntil(
            [&] {
                if (model.hasPendingSave()) return false;
                written = model.file()->load();
                return written.count() == 1u && written.activeID == saved.id;
            },
            30000))
            << "the library file was not written";
        ASSERT_EQ(written.count(), 1u);
        EXPECT_EQ(written.profiles.front().id, saved.id);
        EXPECT_EQ(written.profiles.front().layout, saved.layout);
        EXPECT_EQ(written.activeID, saved.id);
        // The panel marks the profile as the Dock now.
        ASSERT_TRUE(waitUntil(
            [&] {
                PanelButton* shown = panelButton(extra, QString::fromStdString(saved.name));
                return shown && hasCheckMark(shown);
            },
            30000))
            << "the panel shows no check mark";

        if (const QString shot = qEnvironmentVariable("QUORVEL_E2E_SCREENSHOT"); !shot.isEmpty()) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        }
        extra.panelWindow().hide();
    }
    helpers.stopAll();
}

}  // namespace
}  // namespace quorvel::test

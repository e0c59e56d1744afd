// End to end on a real X server with a tray (run under xvfb-run): the stand-in Dock kept
// running by its keeper, Quorvel with its tray icon on a temporary home. The current Dock is
// saved as a profile from the panel, the Dock's preferences change, and the panel switches back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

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

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

template <typename Done>
bool waitFor(Done done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Processes this test starts, each in a process group of its own that is ended as a whole, and
// that dies with the test if the test dies first.
class Helpers {
public:
    ~Helpers() { stopAll(); }

    qint64 start(const QString& program, const QStringList& arguments,
                 const QProcessEnvironment& environment) {
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        process->start();
        if (!process->waitForStarted(5000)) return 0;
        const qint64 pid = process->processId();
        processes_.push_back(std::move(process));
        return pid;
    }

    void stopAll() {
        for (auto& process : processes_) {
            if (process->state() == QProcess::NotRunning) continue;
            ::kill(-static_cast<pid_t>(process->processId()), SIGTERM);
        }
        for (auto& process : processes_) {
            if (!process->waitForFinished(2000)) {
                ::kill(-static_cast<pid_t>(process->processId()), SIGKILL);
                process->waitForFinished(2000);
            }
        }
        processes_.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// The process named "Dock" whose parent is the keeper; 0 when there is none.
qint64 dockUnder(qint64 keeper) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), {});
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (stat.substr(open + 1, close - open - 1) != "Dock") continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        qint64 parent = 0;
        rest >> state >> parent;
        if (parent == keeper && state != "Z") return std::stoll(name);
    }
    return 0;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

DomainDictionary readDomain(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return PlistCoding::domain(bytes);
}

// An application bundle with an executable that does nothing.
std::string makeBundle(const fs::path& applications, const std::string& name) {
    const fs::path bundle = applications / (name + ".app");
    fs::create_directories(bundle / "Contents" / "MacOS");
    const DomainDictionary info = {
        {"CFBundleIdentifier", PlistValue::string("com.example." + name)},
        {"CFBundleName", PlistValue::string(name)},
        {"CFBundleExecutable", PlistValue::string(name)},
    };
    writeFile(bundle / "Contents" / "Info.plist", PlistCoding::xmlData(info));
    const fs::path program = bundle / "Contents" / "MacOS" / name;
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    fs::permissions(program, fs::perms::owner_all);
    return bundle.string();
}

DomainDictionary dockDomain(const fs::path& applications, const std::vector<std::string>& apps,
                            double tileSize) {
    std::vector<PlistValue> tiles;
    for (const auto& name : apps) {
        tiles.push_back(
            DockTile::app(name, (applications / (name + ".app")).string(), "com.example." + name));
    }
    DomainDictionary domain = DockLayout::make(tiles, {}, tileSize).values;
    domain["wvous-tl-corner"] = PlistValue::integer(2);
    return domain;
}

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
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quorvel-e2e-XXXXXX"));
    const fs::path root = temp.path().toStdString();
    for (auto [name, folder] : {std::pair{"HOME", "home"},
                                {"XDG_CONFIG_HOME", "config"},
                                {"XDG_DATA_HOME", "data"},
                                {"XDG_CACHE_HOME", "cache"},
                                {"XDG_RUNTIME_DIR", "runtime"},
                                {"QUORVEL_PREFERENCES_DIR", "Preferences"},
                                {"QUORVEL_APPLICATIONS_PATH", "Applications"}}) {
        fs::create_directories(root / folder);
        ::setenv(name, (root / folder).c_str(), 1);
    }
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const fs::path applications = root / "Applications";
    const fs::path preferences = root / "Preferences" / "com.apple.dock.plist";
    for (const char* name : {"Mail", "Notes", "Terminal"}) makeBundle(applications, name);
    writeFile(preferences,
              PlistCoding::binaryData(dockDomain(applications, {"Mail", "Notes"}, 48)));

    int argc = 1;
    char name[] = "shell_end_to_end";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    AppSettings(true, BarSettings()).save();

    Helpers helpers;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ASSERT_NE(
        helpers.start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24"),
                       QStringLiteral("--SetDockType"), QStringLiteral("true")},
                      environment),
        0);
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "the tray host did not come up";
    const qint64 keeper = helpers.start(QStringLiteral(QUORVEL_KEEP_DOCK),
                                        {QStringLiteral(QUORVEL_DOCK_PROGRAM)}, environment);
    ASSERT_NE(keeper, 0);
    qint64 firstDock = 0;
    ASSERT_TRUE(waitFor([&] { return (firstDock = dockUnder(keeper)) != 0; }, 10000))
        << "the keeper started no Dock";

    {
        QuorvelApp app;
        app.launch();
        MenuBarExtra& extra = app.menuBarExtra();
        // Shown once the tray host has taken the icon in, at the top right.
        ASSERT_TRUE(waitFor([&] { return trayIconPlace(extra.trayIcon()).left() > 1000; }, 10000))
            << "the tray icon was not shown";
        EXPECT_EQ(app.windows().window(QStringLiteral("main")), nullptr);
        AppModel& model = app.model();
        EXPECT_EQ(model.current(), DockLayout(readDomain(preferences)));
        // The library is read in the background; the panel's actions wait for it.
        ASSERT_TRUE(waitFor([&] { return !model.loading(); }, 5000)) << "the library did not load";

        // Save the current Dock from the panel.
        clickTrayIcon(extra);
        ASSERT_TRUE(waitFor([&] { return extra.panelWindow().isVisible(); }, 5000));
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
        waitFor([&] { return !extra.panelWindow().isVisible(); }, 2000);
        clickTrayIcon(extra);
        ASSERT_TRUE(waitFor([&] { return extra.panelWindow().isVisible(); }, 5000));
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
        EXPECT_TRUE(waitFor(
            [&] {
                secondDock = dockUnder(keeper);
                return secondDock != 0 && secondDock != firstDock;
            },
            10000))
            << "the Dock was not restarted";
        const fs::path data = root / "data" / "Quorvel";
        EXPECT_TRUE(fs::exists(data / "Backups" / "Original Dock.plist"));
        // The library file holds the profile, as the active one, once the save has run.
        EXPECT_TRUE(waitFor([&] { return !model.hasPendingSave(); }, 3000));
        const ProfileLibrary written = model.file()->load();
        ASSERT_EQ(written.count(), 1u);
        EXPECT_EQ(written.profiles.front().id, saved.id);
        EXPECT_EQ(written.profiles.front().layout, saved.layout);
        EXPECT_EQ(written.activeID, saved.id);
        // The panel marks the profile as the Dock now.
        ASSERT_TRUE(waitFor(
            [&] {
                PanelButton* shown = panelButton(extra, QString::fromStdString(saved.name));
                return shown && hasCheckMark(shown);
            },
            3000))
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

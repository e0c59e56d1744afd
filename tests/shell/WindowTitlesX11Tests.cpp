// The titles of the application's windows as the X server holds them (_NET_WM_NAME, read with
// xprop), with a window manager (openbox) that gives the keyboard to the window in front. Run
// under xvfb-run; the application runs as its own process on a temporary home.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <string>

#include "tests/shell/OutsideWindows.h"
#include "tests/support/WindowManager.h"

namespace quorvel::test {
namespace {

using OutsideWindows::press;
using OutsideWindows::waitForTitle;

std::set<std::string> titles(const std::map<QString, QString>& windows) {
    std::set<std::string> shown;
    for (const auto& [title, id] : windows) shown.insert(title.toStdString());
    return shown;
}

class Process {
public:
    explicit Process(const QString& program, const QProcessEnvironment& environment = {}) {
        if (!environment.isEmpty()) process_.setProcessEnvironment(environment);
        process_.setProgram(program);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted(5000);
    }
    ~Process() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

TEST(WindowTitlesX11, EveryWindowCarriesExactlyItsOwnTitle) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox did not take over";

    // A first launch: no tray here, so the profiles window opens beside the welcome window.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
          "QUORVEL_PREFERENCES_DIR", "QUORVEL_APPLICATIONS_PATH"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        environment.insert(QString::fromLatin1(name), folder);
    }
    // Private, as the session's own runtime folder is.
    QFile::setPermissions(home.filePath("XDG_RUNTIME_DIR"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Process application(QStringLiteral(QUORVEL_PROGRAM), environment);
    ASSERT_TRUE(application.running());

    std::map<QString, QString> windows = waitForTitle(application.pid(), "Quorvel");
    ASSERT_TRUE(windows.contains("Quorvel")) << "no profiles window";
    windows = waitForTitle(application.pid(), "Welcome to Quorvel");
    EXPECT_TRUE(windows.contains("Welcome to Quorvel"));
    const QString main = windows["Quorvel"];

    press(main, QStringLiteral("ctrl+comma"));
    windows = waitForTitle(application.pid(), "Quorvel Settings");
    press(main, QStringLiteral("ctrl+question"));
    windows = waitForTitle(application.pid(), "Quorvel Help");
    press(main, QStringLiteral("ctrl+shift+i"));
    windows = waitForTitle(application.pid(), "Choose Quorvel profile files (.quorvel.json).");

    const std::set<std::string> expected = {"Quorvel", "Welcome to Quorvel", "Quorvel Settings",
                                            "Quorvel Help",
                                            "Choose Quorvel profile files (.quorvel.json)."};
    EXPECT_EQ(titles(windows), expected);
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

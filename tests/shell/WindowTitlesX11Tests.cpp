// The titles of the application's windows as the X server holds them (_NET_WM_NAME, read with
// xprop), with a window manager (openbox) that gives the keyboard to the window in front. Run
// under xvfb-run; the application runs as its own process on a temporary home.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/support/WindowManager.h"

namespace quorvel::test {
namespace {

// Output of a helper program, or an empty text when it fails.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The title of window `id` as the window manager and the taskbars read it.
QString titleOf(const QString& id) {
    const QString line = run(QStringLiteral("xprop"), {"-id", id, "_NET_WM_NAME"});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= \"(.*)\"\\s*$")).match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The visible windows of process `pid`, by title (an untitled window is left out).
std::map<QString, QString> windowsOf(qint64 pid) {
    std::map<QString, QString> byTitle;
    const QString ids = run(QStringLiteral("xdotool"), {"search", "--all", "--onlyvisible", "--pid",
                                                        QString::number(pid), "--name", "."});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString title = titleOf(id);
        if (!title.isEmpty()) byTitle[title] = id;
    }
    return byTitle;
}

std::set<std::string> titles(const std::map<QString, QString>& windows) {
    std::set<std::string> shown;
    for (const auto& [title, id] : windows) shown.insert(title.toStdString());
    return shown;
}

// Waits until process `pid` shows a window titled `title` or `timeoutMs` have passed; the
// windows seen last.
std::map<QString, QString> waitForTitle(qint64 pid, const QString& title, int timeoutMs = 8000) {
    QElapsedTimer timer;
    timer.start();
    std::map<QString, QString> windows = windowsOf(pid);
    while (!windows.contains(title) && timer.elapsed() < timeoutMs) {
        QThread::msleep(200);
        windows = windowsOf(pid);
    }
    return windows;
}

// Polls `done` until it holds or `timeoutMs` pass; whether it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(20);
    }
    return true;
}

// The keyboard goes to the window, then the keys are pressed: once the server gives it the
// input focus, the keys follow the focus change in the window's own event queue.
void press(const QString& window, const QString& keys) {
    run(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});
    waitUntil([&] {
        return run(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed() == window.trimmed();
    });
    run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", keys});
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

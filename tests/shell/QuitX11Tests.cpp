// The program as a user runs it, on an X server with a window manager (openbox) that gives the
// keyboard to the window in front, ended the way Ctrl-C in a terminal or a session's end does:
// what it saves as it goes. Run under xvfb-run; the program runs as its own process on a
// temporary home.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <functional>

#include "app/model/AppSettings.h"
#include "core/profiles/LibraryFile.h"
#include "core/switching/SystemDockPreferences.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/TempHome.h"
#include "tests/support/WindowManager.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// Runs xdotool; what it printed, empty when it failed.
QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Polls `done`, serving this process's events, until it holds or `ms` pass; whether it holds.
bool waitUntil(const std::function<bool()>& done, int ms = 30000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

// The program with its keyboard: keys go to its profiles window once the server has given that
// window the input focus.
class Program {
public:
    Program() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(QUORVEL_PROGRAM), {});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Waits for the profiles window, which opens at launch where there is no tray.
    bool showsProfilesWindow() {
        return waitUntil([this] {
                   window_ = xdotool({"search", "--onlyvisible", "--pid",
                                      QString::number(process_.processId()), "--name", "^Quorvel$"})
                                 .section(QLatin1Char('\n'), 0, 0);
                   return !window_.isEmpty() || process_.state() == QProcess::NotRunning;
               }) &&
               !window_.isEmpty();
    }
    void keys(const QStringList& action) {
        xdotool({"windowactivate", "--sync", window_});
        waitUntil([this] { return xdotool({"getwindowfocus"}) == window_; });
        xdotool(QStringList{action.front(), "--clearmodifiers"} + action.mid(1));
    }
    // SIGTERM to the program alone, as Ctrl-C in its terminal or the end of the session sends.
    bool terminated() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
    QString window_;
};

TEST(QuitX11, ANameTypedOverAFreshProfileIsSavedWhenTheProgramIsTerminated) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox did not take over";
    TempHome home(std::vector<std::pair<std::string, std::string>>{{"XDG_RUNTIME_DIR", "runtime"}});
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    SystemDockPreferences().write(layoutOf({"Finder", "Mail"}).values, {});
    // Onboarding done: the profiles window is the one window.
    AppSettings(true, BarSettings()).save();

    Program program;
    ASSERT_TRUE(program.showsProfilesWindow()) << "no profiles window";
    // "Save Current Dock as Profile", then a name typed at once, never confirmed.
    program.keys({"key", "ctrl+n"});
    program.keys({"type", "Home"});
    // Selecting the typed text makes it the X selection, so the field's text can be read from
    // here: once it shows, every key has been handled.
    program.keys({"key", "shift+Home"});
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_TRUE(waitUntil([&] {
        return clipboard->text(QClipboard::Selection).endsWith(QStringLiteral("Home"));
    })) << "the keys did not reach the name field";
    ASSERT_TRUE(program.terminated());

    const ProfileLibrary saved = LibraryFile::inApplicationSupport("Quorvel").load();
    ASSERT_EQ(saved.count(), 1u);
    EXPECT_EQ(saved.profiles.front().name, "Home");
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

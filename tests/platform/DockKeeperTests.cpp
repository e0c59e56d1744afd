/*
 * Runs the Dock keeper as a real child process and follows, through /proc, which Docks run below
 * it. The first test kills one Dock, waits for another with a different process id, then stops the
 * keeper and expects that Dock to end with it. The second starts the keeper where no Dock program
 * can be found and expects exit code 2.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/ProcessTable.h"

namespace quorvel {
namespace {

QByteArray commandOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().trimmed();
}

bool isAlive(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = file.readAll();
    // The command name stands in parentheses and may itself hold a `)`, so the last one ends it.
    // In `42 (Dock) S` the state is two characters further on; Z, a zombie not yet reaped, counts
    // as ended.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.mid(close + 2, 1) != "Z";
}

// The Dock the keeper runs now, other than `previous`; 0 when none shows up in time.
qint64 waitForDock(qint64 keeper, qint64 previous) {
    ProcessTable table;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        for (qint64 pid : table.descendants(keeper)) {
            if (pid != previous && commandOf(pid) == "Dock" && isAlive(pid)) return pid;
        }
        QThread::msleep(20);
    }
    return 0;
}

TEST(DockKeeper, startsTheDockAgainWhenItEndsUntilItIsStopped) {
    QTemporaryDir preferences;
    QProcess keeper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUORVEL_PREFERENCES_DIR", preferences.path());
    environment.insert("QUORVEL_APPLICATIONS_PATH", preferences.path());
    keeper.setProcessEnvironment(environment);
    keeper.start(QUORVEL_KEEP_DOCK, {QUORVEL_DOCK_PROGRAM});
    ASSERT_TRUE(keeper.waitForStarted(5000));

    const qint64 first = waitForDock(keeper.processId(), 0);
    ASSERT_NE(first, 0);
    // What `killall Dock` does to it.
    ::kill(static_cast<pid_t>(first), SIGTERM);
    const qint64 second = waitForDock(keeper.processId(), first);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);

    keeper.terminate();
    ASSERT_TRUE(keeper.waitForFinished(5000));
    // A process that SIGTERM kills outright is reported as crashed, so the keeper has to catch the
    // signal and exit by itself.
    EXPECT_EQ(keeper.exitStatus(), QProcess::NormalExit);
    // QProcess can only wait for the keeper it started, so the end of the Dock is polled for.
    QDeadlineTimer deadline(5000);
    while (isAlive(second) && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(isAlive(second));
}

TEST(DockKeeper, refusesToRunWithoutADockProgram) {
    QProcess keeper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QUORVEL_DOCK");
    environment.insert("PATH", "/nonexistent");
    keeper.setProcessEnvironment(environment);
    // Bash needs its full path here because PATH leads nowhere.
    keeper.start("/bin/bash", {QUORVEL_KEEP_DOCK});
    ASSERT_TRUE(keeper.waitForFinished(5000));
    EXPECT_EQ(keeper.exitCode(), 2);
}

}  // namespace
}  // namespace quorvel

/*
 * Checks how running processes are matched to application bundles, and how a workspace launches,
 * activates and reports those applications. The tests start real processes from bundles made in a
 * temporary folder, then look at them through a ProcessTable or a SystemWorkspace. Window focus
 * comes from a MemoryWindowFocus, where a test decides which pid owns a window and which one is
 * active. The fixture owns the folder and the list of processes to kill, so a test that stops
 * early leaves nothing running.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <ctime>

#include "platform/PlatformError.h"
#include "platform/ProcessTable.h"
#include "platform/SystemWorkspace.h"
#include "platform/fake/MemoryWindowFocus.h"
#include "tests/platform/PlatformTestSupport.h"

namespace quorvel {
namespace {

using test::makeBundle;

// A real binary that stays alive for as many seconds as its argument says. Copied into a bundle it
// becomes a process whose running file lies inside that bundle, which a shell script cannot give.
const QString sleepProgram = QStringLiteral("/usr/bin/sleep");

// Returns a copy, because callers pass the temporary list from runningApplications(), which is
// gone after the full expression.
std::optional<RunningApplication> findPid(const std::vector<RunningApplication>& apps, qint64 pid) {
    for (const RunningApplication& app : apps) {
        if (app.pid == pid) return app;
    }
    return std::nullopt;
}

// Waits until no application of the table has the pid (a killed process may take a moment).
bool waitGone(ProcessTable& table, qint64 pid) {
    // Takes a new look every 10 ms for up to 5 s. False means the pid was still listed when the
    // time ran out.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (!findPid(table.runningApplications(), pid)) return true;
        QThread::msleep(10);
    }
    return false;
}

// TearDown runs even when an ASSERT ends the test body early, so cleanup belongs there and not at
// the end of a test. processes_ owns the children a test started itself; detached_ holds bare pids
// of applications the workspace launched, for which there is no QProcess. root_ is removed only
// when the fixture is destroyed, after both lists have been killed, so bundles outlast the
// processes running from them.
class RunningApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureGuiApp(); }
    void TearDown() override {
        for (QProcess* process : processes_) {
            // Killing and waiting comes before the delete, since destroying a QProcess that still
            // runs makes Qt warn and block until the child ends.
            process->kill();
            process->waitForFinished(2000);
            delete process;
        }
        for (qint64 pid : detached_) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    QProcess* start(const QString& program, const QStringList& arguments) {
        auto* process = new QProcess;
        // Recorded before the start, so TearDown also frees a process that failed to start.
        processes_.push_back(process);
        process->start(program, arguments);
        // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
        // The caller therefore gets the process even if it never started.
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        return process;
    }

    QTemporaryDir root_;
    std::vector<QProcess*> processes_;
    std::vector<qint64> detached_;
};

TEST_F(RunningApplicationsTest, aProcessIsAnApplicationWhenItRunsABundlesDeclaredProgram) {
    const QString apps = root_.path();
    const QString binary = makeBundle(apps, {.name = "Binary",
                                             .identifier = "com.example.binary",
                                             .executable = "binary",
                                             .program = sleepProgram});
    const QString script = makeBundle(apps, {.name = "Script", .identifier = "com.example.script"});
    // Not the script's last command: a shell may run its last command in its own place.
    test::writeFile(script + "/Contents/MacOS/Script", "#!/bin/sh\n/usr/bin/sleep 30\nexit 0\n");
    const QString linked = makeBundle(apps, {.name = "Linked", .identifier = "com.example.linked"});
    // The link replaces the script makeBundle wrote. The process then runs /usr/bin/sleep itself,
    // outside the bundle, and only its command line still leads back to the bundle.
    QFile::remove(linked + "/Contents/MacOS/Linked");
    QFile::link(sleepProgram, linked + "/Contents/MacOS/Linked");
    const QString helper = makeBundle(apps, {.name = "Helper",
                                             .identifier = "com.example.helper",
                                             .executable = "main",
                                             .program = sleepProgram});
    // Sits beside the declared program "main", which is never started here. Lying in
    // Contents/MacOS must not be enough to make a process the application.
    QFile::copy(sleepProgram, helper + "/Contents/MacOS/helper-tool");

    struct Case {
        const char* what;
        QString program;
        QStringList arguments;
        QString identifier;  // empty: not an application
    };
    // The script and tail cases must be told apart although they look alike: both run a program
    // outside the bundle with the bundle's file among their arguments. For the shell that file is
    // the script it executes, for tail it is only data.
    const std::vector<Case> cases = {
        {"bundle's own binary", binary + "/Contents/MacOS/binary", {"30"}, "com.example.binary"},
        {"script run by its interpreter",
         script + "/Contents/MacOS/Script",
         {},
         "com.example.script"},
        {"symbolic link to a program",
         linked + "/Contents/MacOS/Linked",
         {"30"},
         "com.example.linked"},
        {"undeclared program in MacOS", helper + "/Contents/MacOS/helper-tool", {"30"}, ""},
        {"program that only reads the file",
         "/usr/bin/tail",
         {"-f", binary + "/Contents/MacOS/binary"},
         ""},
    };

    ProcessTable table;
    ASSERT_TRUE(table.canRead());
    for (const Case& c : cases) {
        QProcess* process = start(c.program, c.arguments);
        // A case that expects no application gets this one look. The others may look again below,
        // since a process can show up late.
        auto found = findPid(table.runningApplications(), process->processId());
        if (c.identifier.isEmpty()) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        // A loaded machine may show the process a look late; the poll looks again anyway.
        QDeadlineTimer deadline(2000);
        while (!found && !deadline.hasExpired()) {
            QThread::msleep(10);
            found = findPid(table.runningApplications(), process->processId());
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->bundleIdentifier, c.identifier) << c.what;
        EXPECT_TRUE(found->bundlePath.endsWith(".app")) << c.what;
        EXPECT_FALSE(found->name.isEmpty()) << c.what;
    }
}

// The kernel gives a process its new program's name a moment before its new arguments. A look
// in between sees neither the bundle's program nor its path, and must not hide the application
// for good: a process as young as this one is read again at the next look.
TEST_F(RunningApplicationsTest, aProcessSeenBeforeItsNewArgumentsIsAnApplicationAtTheNextLook) {
    const QString bundle = makeBundle(
        root_.path(), {.name = "Late", .identifier = "com.example.late", .program = sleepProgram});
    // This folder takes the place of /proc and holds a single process, 4242, so the test itself
    // decides when the arguments appear.
    QTemporaryDir proc;
    const QString folder = proc.path() + "/4242";
    ASSERT_TRUE(QDir().mkpath(folder));
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    // The start time in stat counts clock ticks since boot. At 100 ticks a second and 5000 s of
    // uptime this gives 500000. Dropping the nanoseconds puts the start less than a second in the
    // past and never in the future, so the process counts as young.
    const long long started = now.tv_sec * ::sysconf(_SC_CLK_TCK);
    test::writeFile(folder + "/stat", QStringLiteral("4242 (Late) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 "
                                                     "20 0 1 0 %1 0 0\n")
                                          .arg(started)
                                          .toUtf8());
    // Started through a link to a shared program, as a bundle's executable may be.
    ASSERT_TRUE(QFile::link(sleepProgram, folder + "/exe"));
    // An empty command line plays the moment in between: exe points at /usr/bin/sleep and nothing
    // names the bundle, so the first look has to come back without the application.
    test::writeFile(folder + "/cmdline", QByteArray());

    ProcessTable table(proc.path());
    EXPECT_FALSE(findPid(table.runningApplications(), 4242));
    // Arguments in cmdline each end with a NUL, so the path is followed by NUL, "30", NUL. The
    // literal is split because "\030" would be read as one octal escape, and the length 4 is given
    // because QByteArray would otherwise stop at the first NUL.
    test::writeFile(folder + "/cmdline",
                    (bundle + QStringLiteral("/Contents/MacOS/Late")).toUtf8() + QByteArray("\0"
                                                                                            "30"
                                                                                            "\0",
                                                                                            4));
    // The same table looks again, so this passes only if the first miss was not remembered as
    // final.
    const auto found = findPid(table.runningApplications(), 4242);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundleIdentifier, "com.example.late");
}

TEST_F(RunningApplicationsTest, pollingReportsLaunchAndQuit) {
    const QString bundle = makeBundle(
        root_.path(), {.name = "Poll", .identifier = "com.example.poll", .program = sleepProgram});
    MemoryWindowFocus focus;
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});
    QSignalSpy launched(&workspace, &Workspace::applicationLaunched);
    QSignalSpy ended(&workspace, &Workspace::applicationTerminated);
    // Other tests may start and end applications of their own meanwhile.
    auto ours = [&](const QSignalSpy& spy) {
        // Unpacks the application each recorded signal carried and keeps those of this test's
        // bundle, so the counts below are not disturbed by other programs.
        std::vector<RunningApplication> apps;
        for (const QList<QVariant>& arguments : spy) {
            const auto app = arguments.at(0).value<RunningApplication>();
            if (app.bundlePath == bundle) apps.push_back(app);
        }
        return apps;
    };

    QProcess* process = start(bundle + "/Contents/MacOS/Poll", {"30"});
    // The spies are read straight after refresh() with no event loop in between, so the signals
    // have to be emitted before it returns.
    workspace.refresh();
    ASSERT_EQ(ours(launched).size(), 1u);
    const RunningApplication app = ours(launched).front();
    EXPECT_EQ(app.pid, process->processId());
    EXPECT_EQ(app.bundleIdentifier, "com.example.poll");
    EXPECT_TRUE(findPid(workspace.runningApplications(), app.pid));
    workspace.refresh();
    EXPECT_EQ(ours(launched).size(), 1u);  // reported once
    EXPECT_TRUE(ours(ended).empty());

    process->kill();
    // Waiting lets the killed child be reaped, so the next look does not meet it half gone.
    process->waitForFinished(2000);
    workspace.refresh();
    ASSERT_EQ(ours(ended).size(), 1u);
    EXPECT_EQ(ours(ended).front().pid, app.pid);
    EXPECT_FALSE(findPid(workspace.runningApplications(), app.pid));
}

// Processes seen before are not read again on every look; an application still is checked.
TEST_F(RunningApplicationsTest, anAppThatEndsAsAZombieOrRunsAnotherProgramIsGoneAtTheNextLook) {
    const QString zombie =
        makeBundle(root_.path(),
                   {.name = "Zombie", .identifier = "com.example.zombie", .program = sleepProgram});
    const QString replaced =
        makeBundle(root_.path(), {.name = "Replaced", .identifier = "com.example.replaced"});
    // For 1.5 s the shell runs as the bundle's script. Then exec puts sleep in its place under the
    // same pid, so a table that trusted the pid alone would go on listing the application.
    test::writeFile(replaced + "/Contents/MacOS/Replaced",
                    "#!/bin/sh\n/usr/bin/sleep 1.5\nexec /usr/bin/sleep 30\n");
    // The Zombie app's parent never waits for it, so it stays a zombie once it ends.
    start(QStringLiteral("/bin/sh"),
          {"-c", zombie + "/Contents/MacOS/Zombie 1.5 & exec /usr/bin/sleep 30"});
    start(replaced + "/Contents/MacOS/Replaced", {});

    ProcessTable table;
    // Each call is a new look by the same table. That matters, since a fresh table would remember
    // nothing from earlier looks and the test would prove little.
    auto running = [&](const QString& bundle) {
        for (const RunningApplication& app : table.runningApplications()) {
            if (app.bundlePath == bundle) return true;
        }
        return false;
    };
    // Both programs count as applications for only about 1.5 s, so this loop looks every 20 ms to
    // catch them together. The second loop allows 6 s for both to disappear, well beyond that
    // time.
    QDeadlineTimer seen(3000);
    while (!(running(zombie) && running(replaced)) && !seen.hasExpired()) QThread::msleep(20);
    ASSERT_TRUE(running(zombie));
    ASSERT_TRUE(running(replaced));
    QDeadlineTimer gone(6000);
    while ((running(zombie) || running(replaced)) && !gone.hasExpired()) QThread::msleep(100);
    EXPECT_FALSE(running(zombie)) << "a zombie counts as running";
    EXPECT_FALSE(running(replaced)) << "a process that ran another program counts as the app";
}

TEST_F(RunningApplicationsTest, openingABundleThatRunsActivatesItInsteadOfStartingAnother) {
    const QString bundle = makeBundle(
        root_.path(), {.name = "Once", .identifier = "com.example.once", .program = sleepProgram});
    MemoryWindowFocus focus;
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});

    const Workspace::Opened first = workspace.openApplication(bundle, {"30"});
    // Noted before the check on the next line, so TearDown kills the process even if that check
    // ends the test.
    detached_.push_back(first.pid);
    ASSERT_EQ(first.how, Workspace::Opened::How::launched);
    EXPECT_TRUE(focus.activations().empty());

    // Running, but with no window to bring forward yet.
    const Workspace::Opened windowless = workspace.openApplication(bundle, {"30"});
    EXPECT_EQ(windowless, (Workspace::Opened{Workspace::Opened::How::alreadyRunning, first.pid}));

    focus.addWindow(first.pid);
    // The trailing slash must not make this a different bundle. Now that the pid has a window, the
    // same request gives activated where it gave alreadyRunning before.
    const Workspace::Opened second = workspace.openApplication(bundle + "/", {"30"});
    EXPECT_EQ(second, (Workspace::Opened{Workspace::Opened::How::activated, first.pid}));
    EXPECT_EQ(focus.activeWindowPid(), first.pid);
    EXPECT_EQ(workspace.frontmostApplication()->bundlePath, bundle);

    int copies = 0;
    for (const RunningApplication& app : workspace.runningApplications()) {
        if (app.bundlePath == bundle) ++copies;
    }
    EXPECT_EQ(copies, 1);

    ::kill(static_cast<pid_t>(first.pid), SIGTERM);
    // The workspace started this process, so there is no QProcess to wait on; the test watches the
    // process table instead.
    ProcessTable table;
    EXPECT_TRUE(waitGone(table, first.pid));
}

TEST_F(RunningApplicationsTest, anotherCopyWithTheSameIdentifierCountsAsRunning) {
    const QString a =
        makeBundle(root_.path() + "/a",
                   {.name = "Twin", .identifier = "com.example.twin", .program = sleepProgram});
    const QString b =
        makeBundle(root_.path() + "/b",
                   {.name = "Twin", .identifier = "com.example.twin", .program = sleepProgram});
    MemoryWindowFocus focus;
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});
    // Started without the workspace, which therefore has to find the running copy by itself.
    // Opening b must then yield the pid of a, since the two share only their identifier and not
    // their path.
    QProcess* running = start(a + "/Contents/MacOS/Twin", {"30"});
    focus.addWindow(running->processId());
    const Workspace::Opened opened = workspace.openApplication(b, {"30"});
    EXPECT_EQ(opened, (Workspace::Opened{Workspace::Opened::How::activated, running->processId()}));
}

TEST_F(RunningApplicationsTest, aBundleThatCannotStartIsAnError) {
    const QString noProgram =
        makeBundle(root_.path(), {.name = "Empty", .identifier = "com.example.e"});
    // The plist still names a program that no longer exists. The next bundle keeps its program but
    // loses the execute bits, and both must give the same kind of error.
    QFile::remove(noProgram + "/Contents/MacOS/Empty");
    const QString notExecutable =
        makeBundle(root_.path(), {.name = "Plain", .identifier = "com.example.p"});
    QFile::setPermissions(notExecutable + "/Contents/MacOS/Plain",
                          QFile::ReadOwner | QFile::WriteOwner);
    // This bundle has no executable either, yet the expected error is about its plist: the plist
    // has to be read before a program can be looked for.
    test::writeFile(root_.path() + "/Bad.app/Contents/Info.plist", "garbage");

    MemoryWindowFocus focus;
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});
    struct Case {
        QString path;
        PlatformError::Kind kind;
    };
    for (const Case& c :
         {Case{noProgram, PlatformError::Kind::missingExecutable},
          Case{notExecutable, PlatformError::Kind::missingExecutable},
          Case{root_.path() + "/Bad.app", PlatformError::Kind::badInfoPlist},
          Case{root_.path() + "/None.app", PlatformError::Kind::missingInfoPlist}}) {
        // A try block and not EXPECT_THROW, because the kind of the error is checked as well as
        // its type. None.app was never created.
        try {
            workspace.openApplication(c.path);
            ADD_FAILURE() << c.path.toStdString() << " opened";
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.path.toStdString();
        }
    }
}

TEST_F(RunningApplicationsTest, frontmostIsTheOwnerOfTheActiveWindowOrTheAppThatStartedIt) {
    const QString bundle =
        makeBundle(root_.path(), {.name = "Parent", .identifier = "com.example.parent"});
    test::writeFile(bundle + "/Contents/MacOS/Parent", "#!/bin/sh\n/usr/bin/sleep 30\n");
    QProcess* parent = start(bundle + "/Contents/MacOS/Parent", {});

    ProcessTable table;
    std::vector<qint64> children;
    QDeadlineTimer deadline(5000);
    // The shell needs a moment to start its child after it has itself started, so the list may be
    // empty at first.
    while (children.empty() && !deadline.hasExpired()) {
        children = table.descendants(parent->processId());
        QThread::msleep(10);
    }
    ASSERT_FALSE(children.empty());

    MemoryWindowFocus focus;
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});
    EXPECT_FALSE(workspace.frontmostApplication());
    // The active pid is that of sleep, which is no application of its own, so the workspace has to
    // climb to the parent process to find the bundle.
    focus.setActivePid(children.front());  // the window belongs to the program the script ran
    auto front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, parent->processId());
    EXPECT_EQ(front->bundleIdentifier, "com.example.parent");

    // Activating the app reaches the window of its child.
    focus.addWindow(children.front());
    // Cleared first, so that the active pid seen afterwards can only come from activate().
    focus.setActivePid(std::nullopt);
    EXPECT_TRUE(workspace.activate(*front));
    EXPECT_EQ(focus.activeWindowPid(), children.front());

    // The test program stands in for a process without a bundle. It is still reported as
    // frontmost, with its own pid and isBundle() false.
    focus.setActivePid(QCoreApplication::applicationPid());  // a process outside any bundle
    front = workspace.frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_FALSE(front->isBundle());
    EXPECT_EQ(front->pid, QCoreApplication::applicationPid());
}

}  // namespace
}  // namespace quorvel

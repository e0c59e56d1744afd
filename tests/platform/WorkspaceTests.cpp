/*
 * Tests two workspaces: SystemWorkspace, with its calls to the desktop replaced by handlers that
 * only record them, and MemoryWorkspace, which works on bundles a test installs in it. A Recorder
 * supplies the handlers and keeps what they were given, so a test can compare the result of a call
 * with what reached the desktop. The MemoryWorkspace tests expect the same launched, activated and
 * alreadyRunning answers that the system workspace gives for real processes.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/PlatformError.h"
#include "platform/SystemWorkspace.h"
#include "platform/fake/MemoryWindowFocus.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/platform/PlatformTestSupport.h"

namespace quorvel {
namespace {

// The handlers capture this object's address, so it must stay in place and outlive the workspace
// built from its options. The tests ensure that by declaring the recorder first, as locals are
// destroyed in reverse order.
struct Recorder {
    std::vector<QUrl> opened;
    std::vector<QString> shown;
    bool fileManagerAnswers = true;

    SystemWorkspace::Options options() {
        SystemWorkspace::Options options;
        options.pollIntervalMs = 0;
        options.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        options.showItem = [this](const QString& path, std::function<void(bool)> done) {
            shown.push_back(path);
            // Answers before returning, so the effect of the reply can be checked right after
            // revealFile. The flag is read at each call and not when the options are made.
            done(fileManagerAnswers);
        };
        return options;
    }
};

TEST(SystemWorkspaceReveal, showsTheFileElseOpensItsFolder) {
    QTemporaryDir root;
    const QString file = root.path() + "/backup.plist";
    test::writeFile(file, "x");
    MemoryWindowFocus focus;

    Recorder answered;
    SystemWorkspace withFileManager(focus, answered.options());
    EXPECT_TRUE(withFileManager.revealFile(file));
    // Once the file manager has answered, the folder must not be opened as well, or the user would
    // get two windows.
    EXPECT_EQ(answered.shown, std::vector<QString>{file});
    EXPECT_TRUE(answered.opened.empty());

    Recorder unanswered;
    unanswered.fileManagerAnswers = false;
    SystemWorkspace withoutFileManager(focus, unanswered.options());
    EXPECT_TRUE(withoutFileManager.revealFile(file));
    // Without an answer the fallback opens the folder that holds the file, never the file itself,
    // which would start a program for it.
    EXPECT_EQ(unanswered.opened, std::vector<QUrl>{QUrl::fromLocalFile(root.path())});

    Recorder nothing;
    SystemWorkspace workspace(focus, nothing.options());
    // A missing file and an empty path are turned down before either handler is called, so both
    // lists stay empty.
    EXPECT_FALSE(workspace.revealFile(root.path() + "/missing"));
    EXPECT_FALSE(workspace.revealFile(""));
    EXPECT_TRUE(nothing.shown.empty());
    EXPECT_TRUE(nothing.opened.empty());
}

TEST(SystemWorkspaceOpen, filesAndLinksGoToTheDesktopAndInvalidOnesNowhere) {
    MemoryWindowFocus focus;
    Recorder recorder;
    SystemWorkspace workspace(focus, recorder.options());
    EXPECT_TRUE(workspace.canOpenUrls());
    EXPECT_TRUE(workspace.openFile("/tmp/some file.txt"));
    EXPECT_TRUE(workspace.openUrl(QUrl("https://example.org/")));
    EXPECT_FALSE(workspace.openUrl(QUrl()));
    // Of the three requests only two arrive: the invalid URL is refused before the handler. The
    // path with a space comes back unchanged, so it survived the trip through a URL.
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0].toLocalFile(), "/tmp/some file.txt");
}

TEST(SystemWorkspaceOpen, withoutADesktopNothingIsOpened) {
    test::ensureGuiApp();  // offscreen: no desktop to hand links to
    // With false the focus has no window system to offer, and the frontmost and activation checks
    // below depend on that.
    MemoryWindowFocus focus(false);
    SystemWorkspace workspace(focus, {.pollIntervalMs = 0});
    EXPECT_FALSE(workspace.canOpenUrls());
    EXPECT_FALSE(workspace.openUrl(QUrl("https://example.org/")));
    EXPECT_FALSE(workspace.canTellFrontmost());
    EXPECT_FALSE(workspace.frontmostApplication());
    EXPECT_FALSE(workspace.canActivate());
}

class MemoryWorkspaceTest : public ::testing::Test {
protected:
    // Installs the bundle without launching it, so a test starts with an application that is known
    // but not running.
    AppBundle bundle(const QString& name, const QString& id) {
        AppBundle b{.path = "/Applications/" + name + ".app",
                    .bundleIdentifier = id,
                    .name = name,
                    .executable = name};
        workspace_.install(b);
        return b;
    }
    MemoryWorkspace workspace_;
};

TEST_F(MemoryWorkspaceTest, opensOnceThenActivates) {
    const AppBundle mail = bundle("Mail", "com.example.mail");
    QSignalSpy launched(&workspace_, &Workspace::applicationLaunched);
    const auto first = workspace_.openApplication(mail.path, {"--new"});
    EXPECT_EQ(first.how, Workspace::Opened::How::launched);
    EXPECT_EQ(launched.count(), 1);
    EXPECT_EQ(workspace_.launches(),
              (std::vector<MemoryWorkspace::Launch>{{mail.path, {"--new"}}}));

    // A second request for the same bundle must reuse the first pid and add no launch; it brings
    // the application to the front instead.
    const auto second = workspace_.openApplication(mail.path);
    EXPECT_EQ(second, (Workspace::Opened{Workspace::Opened::How::activated, first.pid}));
    EXPECT_EQ(workspace_.launches().size(), 1u);
    EXPECT_EQ(workspace_.frontmostApplication()->bundleIdentifier, "com.example.mail");

    // Without a window there is nothing to bring forward, so the answer changes to alreadyRunning
    // though the process is the same.
    workspace_.setHasWindow(first.pid, false);
    EXPECT_EQ(workspace_.openApplication(mail.path).how, Workspace::Opened::How::alreadyRunning);
}

TEST_F(MemoryWorkspaceTest, terminationIsReportedAndForgetsTheFrontmost) {
    const AppBundle notes = bundle("Notes", "com.example.notes");
    QSignalSpy ended(&workspace_, &Workspace::applicationTerminated);
    const RunningApplication app = workspace_.launch(notes);
    workspace_.setFrontmost(app.pid);
    workspace_.terminate(app.pid);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(workspace_.runningApplications().empty());
    EXPECT_FALSE(workspace_.frontmostApplication());
    // app is a copy taken before the end, so its pid is stale by now and activating it has to
    // fail.
    EXPECT_FALSE(workspace_.activate(app));
}

TEST_F(MemoryWorkspaceTest, unknownBundlesAndUnavailableServicesFail) {
    EXPECT_THROW(workspace_.openApplication("/nowhere/Missing.app"), PlatformError);
    const AppBundle mail = bundle("Mail", "com.example.mail");
    // The bundle is installed before the service goes away, so the exception below comes from the
    // missing service and not from an unknown path.
    workspace_.setAvailable(false);
    EXPECT_THROW(workspace_.openApplication(mail.path), PlatformError);
    EXPECT_FALSE(workspace_.openUrl(QUrl("https://example.org/")));
    EXPECT_FALSE(workspace_.revealFile("/tmp"));
    EXPECT_TRUE(workspace_.openedUrls().empty());
}

}  // namespace
}  // namespace quorvel

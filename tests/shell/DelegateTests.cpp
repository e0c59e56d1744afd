// Start-up, reopening, quitting and the return to tray-only mode when the last window closes.
#include <QDialog>
#include <QTest>

#include "app/shell/ActivationState.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The delegate and windows run over an in-memory workspace and a clock that moves when a test
// calls advance(), so delays are checked to the millisecond without waiting. Base setup comes
// first because model() and clock_ belong to it.
class ShellDelegate : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        windows_ = std::make_unique<AppWindows>(activation_, registry_);
        workspace_ = std::make_unique<MemoryWorkspace>();
        delegate_ = std::make_unique<AppDelegate>(model(), *windows_, activation_, clock_,
                                                  workspace_.get());
    }
    // The delegate was handed the windows, the model and a raw workspace pointer, so it is dropped
    // before them. Windows in extra_ have no parent, which makes clearing the vector what deletes
    // them.
    void TearDown() override {
        delegate_.reset();
        windows_.reset();
        extra_.clear();
        ModelFixture::TearDown();
    }

    // A running application owning the front-most window.
    qint64 frontApp() {
        AppBundle bundle;
        bundle.path = QStringLiteral("/Applications/Mail.app");
        bundle.bundleIdentifier = QStringLiteral("com.example.Mail");
        bundle.name = QStringLiteral("Mail");
        bundle.executable = QStringLiteral("Mail");
        workspace_->install(bundle);
        const qint64 pid = workspace_->launch(bundle).pid;
        workspace_->setFrontmost(pid);
        return pid;
    }
    // The setting and the launch step are in place before the launch call that relies on them.
    // Processing events afterwards lets queued work run before a test looks at the result.
    void launchWithOnboarding(bool done) {
        model().editSettings([&](AppSettings& settings) { settings.onboardingDone = done; });
        delegate_->setLaunchSteps([this] { ++launchSteps_; });
        delegate_->applicationDidFinishLaunching();
        QCoreApplication::processEvents();
    }
    // Returned unshown, so the test decides its visibility. The fixture keeps ownership, and the
    // pointer is good until extra_ is cleared.
    QWidget* extraWindow(Qt::WindowFlags flags) {
        auto window = std::make_unique<QWidget>(nullptr, flags);
        window->resize(100, 100);
        extra_.push_back(std::move(window));
        return extra_.back().get();
    }

    int launchSteps_ = 0;
    ActivationState activation_;
    WindowRegistry registry_;
    std::unique_ptr<AppWindows> windows_;
    std::unique_ptr<MemoryWorkspace> workspace_;
    std::unique_ptr<AppDelegate> delegate_;
    std::vector<std::unique_ptr<QWidget>> extra_;
};

TEST_F(ShellDelegate, ClosingTheOnlyWindowReturnsToTheTrayAndHandsTheActivationOver) {
    const qint64 mail = frontApp();
    launchWithOnboarding(false);
    AppWindow* welcome = windows_->window(QStringLiteral("welcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::regular);

    welcome->close();
    // At 149 ms after the close the policy still has to be regular; 1 ms more makes 150 and the
    // switch is due. A shorter or longer delay fails one of the two checks.
    clock_->advance(149ms);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::regular);
    clock_->advance(1ms);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory);
    ASSERT_TRUE(activation_.yieldedTo().has_value());
    EXPECT_EQ(activation_.yieldedTo()->pid, mail);
    EXPECT_EQ(workspace_->activations(), std::vector<qint64>{mail});
}

TEST_F(ShellDelegate, ClosingOneOfTwoWindowsChangesNothing) {
    launchWithOnboarding(false);
    windows_->openAppWindow(QStringLiteral("main"));
    windows_->closeAppWindow(QStringLiteral("welcome"));
    // A full second is well past the 150 ms delay, so regular here means that the main window held
    // the policy, not that the check has yet to run.
    clock_->advance(1s);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::regular);
    windows_->closeAppWindow(QStringLiteral("main"));
    clock_->advance(1s);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory);
}

TEST_F(ShellDelegate, PanelsHiddenAndFramelessWindowsDoNotCount) {
    struct Case {
        const char* what;
        Qt::WindowFlags flags;
        bool shown;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"a hidden window", Qt::Window, false, false},
        {"a floating panel", Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, true,
         false},
        {"a frameless window", Qt::Window | Qt::FramelessWindowHint, true, false},
        {"a pop-up", Qt::Popup, true, false},
        {"an ordinary window", Qt::Window, true, true},
        {"a dialog", Qt::Dialog, true, true},
    };
    for (const Case& c : cases) {
        QWidget* window = extraWindow(c.flags);
        window->setVisible(c.shown);
        // Set anew for each row because the one before may have left accessory: after the pop-up,
        // the ordinary window would otherwise start from accessory and miss its expected regular.
        activation_.setPolicy(ActivationPolicy::regular);
        // A check without a closing window still runs.
        delegate_->returnToMenuBarIfNoWindows(nullptr);
        clock_->advance(150ms);
        EXPECT_EQ(activation_.policy(),
                  c.counts ? ActivationPolicy::regular : ActivationPolicy::accessory)
            << c.what;
        window->hide();
        extra_.clear();
    }
}

// The window stays visible throughout and is of the kind that keeps the policy at regular in the
// table test above. Naming it as the closing one is what takes it out of the count.
TEST_F(ShellDelegate, TheClosingWindowIsLeftOutEvenWhenShownAgain) {
    QWidget* window = extraWindow(Qt::Window);
    window->show();
    activation_.setPolicy(ActivationPolicy::regular);
    delegate_->returnToMenuBarIfNoWindows(window);
    clock_->advance(150ms);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory);
}

TEST_F(ShellDelegate, NoOtherFrontmostApplicationMeansNoHandOver) {
    struct Case {
        const char* what;
        std::optional<qint64> frontmost;
        bool available;
    };
    const qint64 self = QCoreApplication::applicationPid();
    for (const Case& c : {Case{"this process", self, true}, Case{"nobody", std::nullopt, true},
                          Case{"no way to tell", 4242, false}}) {
        // Both values are set in each round because the rounds share one workspace. The last one
        // names a pid, 4242, and still expects no answer, since the workspace is unavailable.
        workspace_->setFrontmost(c.frontmost);
        workspace_->setAvailable(c.available);
        EXPECT_FALSE(delegate_->frontmostOtherApp().has_value()) << c.what;
        activation_.setPolicy(ActivationPolicy::regular);
        delegate_->returnToMenuBarIfNoWindows(nullptr);
        clock_->advance(150ms);
        // The drop to accessory does not depend on finding a successor; what is left out is the
        // yield and the workspace activation.
        EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory) << c.what;
        EXPECT_FALSE(activation_.yieldedTo().has_value()) << c.what;
        EXPECT_TRUE(workspace_->activations().empty()) << c.what;
    }
}

TEST_F(ShellDelegate, LaunchLoadsTheModelThenOpensTheWelcomeWindowWhileOnboardingIsPending) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    model().saveNow();
    // Emptied in memory after saveNow() has written the file, so the count of 1 below has to come
    // from the launch reading it back. The other order would save an empty library.
    model().setLibrary(ProfileLibrary());
    launchWithOnboarding(false);
    EXPECT_EQ(model().library().count(), 1u);
    EXPECT_EQ(model().current(), layoutOf({"Finder", "Mail"}));
    EXPECT_EQ(launchSteps_, 1);
    EXPECT_EQ(windows_->identifiers(), QStringList{QStringLiteral("welcome")});
    EXPECT_TRUE(windows_->window(QStringLiteral("welcome"))->isVisible());
    EXPECT_FALSE(delegate_->applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(ShellDelegate, LaunchWithOnboardingDoneShowsNoWindow) {
    launchWithOnboarding(true);
    EXPECT_TRUE(windows_->identifiers().isEmpty());
    EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory);
}

// The handler returns true in both cases, so the windows tell them apart: with welcome visible the
// list stays as it was, and once welcome is closed main is created and shown.
TEST_F(ShellDelegate, ReopeningOpensTheProfilesWindowOnlyWhenNoWindowIsVisible) {
    launchWithOnboarding(false);
    EXPECT_TRUE(AppDelegate::hasVisibleWindows());
    EXPECT_TRUE(delegate_->applicationShouldHandleReopen(AppDelegate::hasVisibleWindows()));
    EXPECT_EQ(windows_->identifiers(), QStringList{QStringLiteral("welcome")});

    windows_->closeAppWindow(QStringLiteral("welcome"));
    EXPECT_FALSE(AppDelegate::hasVisibleWindows());
    EXPECT_TRUE(delegate_->applicationShouldHandleReopen(AppDelegate::hasVisibleWindows()));
    ASSERT_NE(windows_->window(QStringLiteral("main")), nullptr);
    EXPECT_TRUE(windows_->window(QStringLiteral("main"))->isVisible());
}

TEST_F(ShellDelegate, QuittingWritesTheLibraryAtOnce) {
    const std::filesystem::path file = model().file()->url();
    addProfile("Work", layoutOf({"Finder"}));
    model().scheduleSave();
    // Without a pending save the test would prove nothing. The clock is not advanced, so the
    // terminate call has to do the writing.
    ASSERT_TRUE(model().hasPendingSave());
    delegate_->applicationWillTerminate();
    EXPECT_FALSE(model().hasPendingSave());
    EXPECT_EQ(model().file()->load().count(), 1u);

    // With nothing unsaved it writes nothing: a file removed meanwhile is not made again.
    std::filesystem::remove(file);
    delegate_->applicationWillTerminate();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace quorvel::test

/*
 * Opens real Qt windows and closes them through the menu action, through a CloseGuard or directly,
 * then checks which windows stay visible and how often the guard asked. The fixture owns most
 * windows and counts the questions; its asking function makes the callback that a guard consults.
 * Tests that depend on the key or main window activate windows first and wait for that to take
 * effect. CloseGuard::shared() is one object for all tests, so those that use it finish by giving
 * it a callback that does not refer to the fixture.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "TestApplication.h"
#include "menus/CloseGuard.h"
#include "menus/CloseWindowAction.h"
#include "menus/WindowReader.h"
#include "menus/WindowRoles.h"

namespace quorvel {
namespace {

// A window whose own close handler can refuse, as a window with unsaved work would.
class Window : public QWidget {
public:
    // No parent, so each one is a top-level window with its own flags.
    explicit Window(Qt::WindowFlags flags = {}) : QWidget(nullptr, flags) { resize(200, 120); }
    bool refuses = false;
    // Counts closes that reached the window's own handler. It stays 0 when a guard stops the close
    // earlier or when no close was attempted.
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeEvents;
        // A close event starts out accepted; ignoring it is what keeps the window open. The count
        // goes up first, so refused closes are included.
        if (refuses) event->ignore();
    }
};

// WithApplication is the first base, so it is constructed before the windows and destroyed after
// them, as widgets need a living application.
class CloseWindowTest : public test::WithApplication, public ::testing::Test {
protected:
    // Tracking is on before the test creates a window, so its activations all happen afterwards.
    void SetUp() override { WindowRoles::track(); }

    void TearDown() override {
        // Leave no window open or active for the next test.
        for (auto& window : windows) window->hide();
        QCoreApplication::processEvents();
    }

    // The fixture keeps ownership. The returned pointer stays valid when the vector grows, because
    // only the unique_ptr moves.
    Window* make(Qt::WindowFlags flags = {}) {
        windows.push_back(std::make_unique<Window>(flags));
        return windows.back().get();
    }

    static void activate(QWidget* window) {
        window->show();
        window->activateWindow();
        // A failed assertion returns from this helper only; the calling test records the failure
        // and carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Counts the questions; answers with `answer`.
    std::function<bool()> asking(bool answer) {
        // The callback holds the fixture, so it must not be called after the test has ended.
        return [this, answer] {
            ++questions;
            return answer;
        };
    }

    std::vector<std::unique_ptr<Window>> windows;
    int questions = 0;
};

// Both windows are visible, and the one activated last is the key window.
TEST_F(CloseWindowTest, PerformCloseClosesTheKeyWindowOnly) {
    Window* behind = make();
    Window* key = make();
    activate(behind);
    activate(key);
    CloseWindowAction::performClose().run();
    EXPECT_FALSE(key->isVisible());
    EXPECT_TRUE(behind->isVisible());
}

TEST_F(CloseWindowTest, PerformCloseWithoutKeyWindowDoesNothing) {
    Window* window = make();
    activate(window);
    // Closing the only active window is what leaves the application without a key window.
    window->close();
    QCoreApplication::processEvents();
    Window* open = make();
    open->show();
    // Guards the premise: had showing the second window also made it key, performClose would
    // rightly close it.
    ASSERT_EQ(WindowRoles::keyWindow(), nullptr);
    CloseWindowAction::performClose().run();
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->closeEvents, 0);
}

TEST_F(CloseWindowTest, PerformCloseLeavesARefusingOrUnclosableWindowOpen) {
    Window* refusing = make();
    refusing->refuses = true;
    activate(refusing);
    CloseWindowAction::performClose().run();
    EXPECT_TRUE(refusing->isVisible());
    // The window was asked once and said no, which performClose must respect.
    EXPECT_EQ(refusing->closeEvents, 1);

    // CustomizeWindowHint switches off the default decorations, so only the title is left and
    // there is no close button.
    Window* noButton = make(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    EXPECT_FALSE(WindowRoles::hasCloseButton(noButton));
    activate(noButton);
    CloseWindowAction::performClose().run();
    EXPECT_TRUE(noButton->isVisible());
    // Without a close button not even a close event is sent, so the window's own handler has no
    // say.
    EXPECT_EQ(noButton->closeEvents, 0);
}

TEST_F(CloseWindowTest, WindowKinds) {
    struct Case {
        Qt::WindowFlags flags;
        bool closeButton;
        bool canBeMain;
    };
    // A close button does not make a main window: a tool window has one and still cannot be main.
    // Frameless windows and popups can do neither.
    const Case cases[] = {
        {Qt::Window, true, true},
        {Qt::Dialog, true, true},
        {Qt::Tool, true, false},
        {Qt::Tool | Qt::FramelessWindowHint, false, false},
        {Qt::Window | Qt::FramelessWindowHint, false, false},
        {Qt::Popup, false, false},
        {Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint, true, true},
    };
    for (const Case& c : cases) {
        // Never shown, so the answers must follow from the flags alone.
        QWidget window(nullptr, c.flags);
        EXPECT_EQ(WindowRoles::hasCloseButton(&window), c.closeButton) << c.flags;
        EXPECT_EQ(WindowRoles::canBecomeMain(&window), c.canBeMain) << c.flags;
    }
}

TEST_F(CloseWindowTest, FreshGuardLetsEveryCloseThrough) {
    CloseGuard guard;
    Window* window = make();
    guard.install(window);
    activate(window);
    // The default question answers yes, so installing a guard changes nothing until shouldClose is
    // replaced.
    EXPECT_TRUE(guard.shouldClose());
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CloseWindowTest, GuardDecidesTheCloseButton) {
    CloseGuard guard;
    guard.shouldClose = asking(false);
    Window* window = make();
    guard.install(window);
    activate(window);
    // A close the guard did not start stands for a click on the window's close button.
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(questions, 1);
    // The guard stops the close before the window's closeEvent runs, so code there cannot count on
    // seeing refused closes.
    EXPECT_EQ(window->closeEvents, 0);

    // A new question takes effect without installing the guard again.
    guard.shouldClose = asking(true);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(questions, 2);
}

TEST_F(CloseWindowTest, RequestAnswersAndClosesOnYes) {
    CloseGuard guard;
    Window* guarded = make();
    Window* other = make();
    guard.install(guarded);
    guarded->show();
    other->show();

    guard.shouldClose = asking(false);
    EXPECT_FALSE(guard.request(guarded));
    EXPECT_TRUE(guarded->isVisible());

    guard.shouldClose = asking(true);
    // Any window may be requested, guarded or not; the question is asked once.
    EXPECT_TRUE(guard.request(other));
    EXPECT_FALSE(other->isVisible());
    // The guarded window has a hook of its own, which must not ask again during a request. One
    // refusal and two agreements make 3 questions; a second asking here would make 4.
    EXPECT_TRUE(guard.request(guarded));
    EXPECT_FALSE(guarded->isVisible());
    EXPECT_EQ(questions, 3);
}

TEST_F(CloseWindowTest, CloseKeyWindowAsksOnlyForTheGuardedWindow) {
    CloseGuard guard;
    guard.shouldClose = asking(false);
    Window* guarded = make();
    Window* other = make();
    guard.install(guarded);
    activate(guarded);
    guard.closeKeyWindow();
    EXPECT_TRUE(guarded->isVisible());
    EXPECT_EQ(questions, 1);

    // The key window is now one the guard does not know, so it closes unasked although the answer
    // would be no.
    activate(other);
    guard.closeKeyWindow();
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(questions, 1);
}

TEST_F(CloseWindowTest, CloseKeyWindowFallsBackToTheMainWindow) {
    CloseGuard guard;
    guard.shouldClose = asking(true);
    Window* guarded = make();
    // A tool window can be key but not main, so the guarded window stays main while the panel is
    // active.
    Window* panel = make(Qt::Tool);
    guard.install(guarded);
    activate(guarded);
    activate(panel);
    panel->close();
    // Lets the loss of activation arrive before the roles are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(WindowRoles::keyWindow(), nullptr);
    ASSERT_EQ(WindowRoles::mainWindow(), guarded);
    guard.closeKeyWindow();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(guarded->isVisible());
    // With neither a key nor a main window nothing happens.
    guard.closeKeyWindow();
    EXPECT_EQ(questions, 1);
}

TEST_F(CloseWindowTest, SharedGuardBehindTheGuardedPreset) {
    CloseGuard& guard = CloseGuard::shared();
    EXPECT_EQ(&guard, &CloseGuard::shared());
    guard.shouldClose = asking(false);
    Window* window = make();
    guard.install(window);
    activate(window);
    CloseWindowAction::guarded().run();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(questions, 1);
    // Lets the window close, and also drops the callback that holds this fixture, which the shared
    // guard would otherwise keep after the test.
    guard.shouldClose = [] { return true; };
    CloseWindowAction::guarded().run();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CloseWindowTest, WindowWithoutCloseButtonIsGuardedButNotHooked) {
    CloseGuard guard;
    guard.shouldClose = asking(false);
    Window* window = make(Qt::Window | Qt::FramelessWindowHint);
    guard.install(window);
    // The window counts as the guard's main window, yet its closes are not intercepted, so the
    // question is not asked below.
    EXPECT_EQ(guard.main(), window);
    EXPECT_FALSE(guard.guards(window));
    window->show();
    window->close();
    EXPECT_EQ(questions, 0);
}

TEST_F(CloseWindowTest, InstallingTwiceHooksOnce) {
    CloseGuard guard;
    guard.shouldClose = asking(false);
    Window* first = make();
    Window* second = make();
    guard.install(first);
    // A second hook on the same window would ask twice for one close and make the count below 2.
    guard.install(first);
    guard.install(second);
    EXPECT_EQ(guard.main(), second);
    first->show();
    first->close();
    // The earlier window stays guarded, and is asked about once per close.
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(CloseWindowTest, DestroyedGuardedWindowLeavesTheGuardIdle) {
    CloseGuard guard;
    guard.shouldClose = asking(true);
    // Created outside the fixture, because WA_DeleteOnClose deletes it and a unique_ptr would
    // delete it again.
    auto* window = new Window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    guard.install(window);
    window->show();
    window->close();
    // Deletion on close is deferred, and without a running event loop it has to be sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guard.main(), nullptr);
    // The close above already asked once; from here only closeClicked could raise the count.
    questions = 0;
    guard.closeClicked();
    EXPECT_EQ(questions, 0);
}

TEST_F(CloseWindowTest, CloseClickedClosesTheSendersWindow) {
    CloseGuard guard;
    guard.shouldClose = asking(true);
    Window* guarded = make();
    Window* other = make();
    auto* button = new QWidget(other);
    guard.install(guarded);
    guarded->show();
    other->show();
    // The sender decides the window: its button sits in a window that is not guarded, yet that
    // window closes, after the question. Without a sender the guard's main window is taken.
    guard.closeClicked(button);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(guarded->isVisible());
    guard.closeClicked();
    EXPECT_FALSE(guarded->isVisible());
    EXPECT_EQ(questions, 2);
}

TEST_F(CloseWindowTest, ReaderGuardsTheViewsWindowOnceOnScreen) {
    CloseGuard& guard = CloseGuard::shared();
    guard.shouldClose = asking(false);
    Window* window = make();
    auto* view = new QWidget(window);
    WindowReader* reader = guardsWindowClose(view);
    // The view already has a window, but the guard is installed only once that window is shown.
    EXPECT_NE(guard.main(), window);
    window->show();
    EXPECT_EQ(guard.main(), window);
    EXPECT_TRUE(guard.guards(window));
    // Installs the same window again, and the single question below shows that no second hook was
    // added.
    reader->update([](QWidget* found) { CloseGuard::shared().install(found); });
    window->close();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(window->isVisible());
    // The shared guard must not keep a callback into this fixture.
    guard.shouldClose = [] { return true; };
}

TEST_F(CloseWindowTest, ReaderReportsEachAppearanceAndUpdate) {
    Window* first = make();
    Window* second = make();
    auto* view = new QWidget(first);
    QList<QWidget*> reports;
    // The callback writes to a list declared before the reader, so the list outlives it.
    WindowReader reader(view, [&reports](QWidget* window) { reports << window; });
    EXPECT_TRUE(reports.isEmpty());
    first->show();
    EXPECT_EQ(reports, QList<QWidget*>{first});
    reader.update([&reports](QWidget* window) { reports << window; });
    // An update reports at once when the window is visible, hence the second entry. While the
    // window is hidden, neither hiding nor updating adds one.
    EXPECT_EQ(reports, (QList<QWidget*>{first, first}));
    first->hide();
    EXPECT_EQ(reports.size(), 2);
    reader.update([&reports](QWidget* window) { reports << window; });
    EXPECT_EQ(reports.size(), 2);
    // Moved into another window: reported once it shows there.
    view->setParent(second);
    second->show();
    // Changing the parent hides a widget, so showing the new window is not enough.
    view->show();
    EXPECT_EQ(reports.last(), second);
}

}  // namespace
}  // namespace quorvel

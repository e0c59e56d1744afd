// The window opener and what it puts in the windows: the registry and the settings view.
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include "app/shell/ActivationState.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

// Each case gets its own activation state, registry and opener. The opener is built over the other
// two and has to follow later changes to them: cases register content or set the policy after
// SetUp and expect the next open to take notice.
class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt cannot make a widget before an application object exists.
        shellApplication();
        // Frames are remembered in the user defaults, so one saved by an earlier case would change
        // where this case's windows open.
        clearDefaults();
        registry_.registerWindow(QStringLiteral("small"),
                                 {QStringLiteral("Small"), {300, 200}, true, {}, [] {
                                      return new QLabel(QStringLiteral("small content"));
                                  }});
        makeOpener();
    }
    void TearDown() override { windows_.reset(); }

    // A new opener is what a new run of the application starts with.
    void makeOpener() {
        // Assigning alone would build the new opener while the old one still lived. The reset ends
        // the old run before the next begins.
        windows_.reset();
        windows_ = std::make_unique<AppWindows>(activation_, registry_);
    }
    AppWindow* open(const QString& id) {
        windows_->openAppWindow(id);
        // Lets pending show and layout events run, so that callers can check sizes and visibility
        // straight away.
        QCoreApplication::processEvents();
        return windows_->window(id);
    }

    ActivationState activation_;
    WindowRegistry registry_;
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(ShellWindows, EachIdentifierGetsItsTitleSizeAndStyle) {
    struct Case {
        const char* id;
        const char* title;
        QSize size;
        bool resizable;
    };
    const std::vector<Case> cases = {
        {"welcome", "Welcome to Quorvel", {540, 400}, false},
        {"help", "Quorvel Help", {800, 560}, true},
        {"settings", "Quorvel Settings", {660, 580}, false},
        {"main", "Quorvel", {980, 640}, true},
        {"anything else", "Quorvel", {980, 640}, true},
    };
    for (const Case& c : cases) {
        // The windows stay open from one round to the next, which the count after the loop depends
        // on.
        AppWindow* window = open(QString::fromUtf8(c.id));
        ASSERT_NE(window, nullptr) << c.id;
        EXPECT_EQ(str(window->identifier()), c.id);
        EXPECT_EQ(str(window->windowTitle()), c.title) << c.id;
        EXPECT_EQ(window->content()->size(), c.size) << c.id;
        // A fixed window is one whose minimum and maximum sizes agree, so for "welcome" both sides
        // are true and for "help" both are false.
        EXPECT_EQ(window->minimumSize() == window->maximumSize(), !c.resizable) << c.id;
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.id;
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << c.id;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.resizable) << c.id;
        // Closing has to hide the window and not destroy it, since the opener hands out the same
        // pointer again later.
        EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose)) << c.id;
        EXPECT_TRUE(window->isVisible()) << c.id;
    }
    // The profiles window's content never gets smaller than 760 by 480.
    EXPECT_EQ(windows_->window(QStringLiteral("main"))->content()->minimumSize(), QSize(760, 480));
    // One window for each identifier asked for. "anything else" looks like "main" but is kept
    // under its own name.
    EXPECT_EQ(windows_->identifiers().size(), 5);
}

TEST_F(ShellWindows, OpeningAgainBringsBackTheSameWindowUnchanged) {
    AppWindow* help = open(QStringLiteral("help"));
    QWidget* content = help->content();
    // Differs from the opening size of 800 by 560, so a second open that laid the window out
    // afresh would be noticed.
    help->resize(700, 500);
    help->move(30, 40);
    const QRect frame = help->geometry();
    EXPECT_EQ(activation_.policy(), ActivationPolicy::regular);
    // Moves the policy away from regular, so that finding it regular again below proves the second
    // open set it.
    activation_.setPolicy(ActivationPolicy::accessory);

    EXPECT_EQ(open(QStringLiteral("help")), help);
    EXPECT_EQ(help->content(), content);
    EXPECT_EQ(help->geometry(), frame);
    EXPECT_EQ(activation_.policy(), ActivationPolicy::regular);
    // One activation for each of the two opens; setting the policy by hand adds none.
    EXPECT_EQ(activation_.activations(), 2);

    // Closed by the user, then asked for again: the same window at the frame it had.
    help->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(open(QStringLiteral("help")), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->geometry(), frame);
}

TEST_F(ShellWindows, AFirstOpenIsCentredAndLaterRunsRememberTheFrame) {
    AppWindow* small = open(QStringLiteral("small"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offCentre = small->geometry().center() - screen.center();
    // Halving whole pixels rounds, so a centred window may be a pixel or so off.
    EXPECT_LE(std::abs(offCentre.x()), 2);
    EXPECT_LE(std::abs(offCentre.y()), 2);
    EXPECT_EQ(small->content()->size(), QSize(300, 200));

    // Neither centred nor at the registered 300 by 200, so a remembered frame cannot be mistaken
    // for a first open.
    small->setGeometry(40, 50, 320, 210);
    small->close();
    QCoreApplication::processEvents();
    // Read through a settings object of its own, which shows that the frame has left the window by
    // the time it is closed. The key is the application name, a dot and the identifier.
    EXPECT_TRUE(QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"))
                    .contains(QStringLiteral("Quorvel.small")));

    makeOpener();
    AppWindow* again = open(QStringLiteral("small"));
    ASSERT_NE(again, nullptr);
    // The remembered frame wins over both the registered size and the centring.
    EXPECT_EQ(again->geometry(), QRect(40, 50, 320, 210));
}

TEST_F(ShellWindows, ClosingAWindowNeverOpenedDoesNothing) {
    // Closing must not create the window as a side effect: no identifier appears and the policy
    // stays at accessory.
    windows_->closeAppWindow(QStringLiteral("help"));
    EXPECT_TRUE(windows_->identifiers().isEmpty());
    EXPECT_EQ(activation_.policy(), ActivationPolicy::accessory);

    AppWindow* welcome = open(QStringLiteral("welcome"));
    windows_->closeAppWindow(QStringLiteral("welcome"));
    EXPECT_FALSE(welcome->isVisible());
    // A closed window is only hidden and can still be looked up.
    EXPECT_EQ(windows_->window(QStringLiteral("welcome")), welcome);
}

TEST_F(ShellWindows, RegisteredContentAndHooksShapeNewWindows) {
    QStringList hooked;
    // The hook refers to a local of this case but stays in the registry until the fixture goes, so
    // no window may be opened after the body ends.
    registry_.addWindowHook([&](QMainWindow& window, const QString& id) {
        hooked.append(id);
        window.menuBar()->addMenu(QStringLiteral("File"));
    });
    // Registered after SetUp made the opener, so this works only if the registry is consulted when
    // a window opens.
    registry_.registerWindow(QStringLiteral("help"),
                             {QStringLiteral("Quorvel Help"), {800, 560}, true, {}, [] {
                                  return new QLabel(QStringLiteral("Getting started"));
                              }});
    AppWindow* help = open(QStringLiteral("help"));
    // Gives null if the window still holds some other kind of content.
    auto* label = qobject_cast<QLabel*>(help->content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(str(label->text()), "Getting started");
    EXPECT_EQ(hooked, QStringList{QStringLiteral("help")});
    // The menu bar comes on top of the content's size.
    EXPECT_EQ(help->content()->size(), QSize(800, 560));
    // The window exists already, so hooks do not run again and it does not get a second File menu.
    open(QStringLiteral("help"));
    EXPECT_EQ(hooked.size(), 1);
}

}  // namespace
}  // namespace quorvel::test

/*
 * Tests the welcome and help windows as part of a launch of the application. Launch runs the
 * start-up sequence on the stored settings, so building two of them in turn stands for quitting
 * and starting again. Clicks and key presses on the welcome view are judged by which windows are
 * visible, by the model's settings and by what has reached the settings store. A manual clock
 * takes the place of real time, and one test compares drawn pixels with the icon theme's own
 * picture.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "app/guide/GuideFonts.h"
#include "app/guide/GuideWindows.h"
#include "app/guide/HelpView.h"
#include "app/guide/WelcomeView.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "app/views/ProminentButton.h"
#include "platform/IconTheme.h"
#include "platform/SymbolIcons.h"
#include "tests/guide/GuideTestSupport.h"
#include "tests/support/ManualClock.h"

namespace quorvel::test {
namespace {

const QString welcome = QStringLiteral("welcome");
const QString help = QStringLiteral("help");
// The opener knows the profiles window by the identifier "main".
const QString profiles = QStringLiteral("main");

// One launch of the application: a model that reads the stored settings, the window opener with
// the guide's windows, and the delegate's start-up sequence.
struct Launch {
    // Members are initialised in the order they are declared, so clock already exists when
    // delegate receives it. The windows must be registered before the start-up call, since that
    // call may open the welcome window at once.
    Launch(GuideFixture& fixture, Workspace& workspace)
        : model(fixture.makeModel()),
          windows(activation, registry),
          delegate(*model, windows, activation, clock, nullptr) {
        installGuideWindows(registry, windows, *model, workspace);
        delegate.applicationDidFinishLaunching();
    }

    // False both for a window that was never made and for one that has been closed.
    bool shows(const QString& id) const {
        const AppWindow* window = windows.window(id);
        return window && window->isVisible();
    }
    // Looks the view up without opening anything, so null means that this launch made no welcome
    // window.
    WelcomeView* welcomeView() const {
        AppWindow* window = windows.window(welcome);
        return window ? qobject_cast<WelcomeView*>(window->content()) : nullptr;
    }

    std::unique_ptr<AppModel> model;
    ActivationState activation;
    WindowRegistry registry;
    AppWindows windows;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Declared last, so it is built from the members above and destroyed before them.
    AppDelegate delegate;
};

// The box around the pixels of `image` that `inside` accepts.
template <typename Inside>
QRect extent(const QImage& image, Inside inside) {
    // Starts as a null rectangle, and uniting with a null one gives the other unchanged. Accepting
    // pixels (2,3) and (5,4) gives a box 4 wide and 2 high; if no pixel is accepted, the box stays
    // null with height 0.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (inside(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class WelcomeWindowTest : public GuideFixture {
public:
    // Launches from one fixture share its stored settings and workspace. Tests that launch twice
    // end the first in an inner scope, so the two never run side by side.
    std::unique_ptr<Launch> launch() { return std::make_unique<Launch>(*this, *workspace_); }
};

TEST_F(WelcomeWindowTest, TheGuideWindowsHaveTheirTitlesAndSizes) {
    WindowRegistry registry;
    std::unique_ptr<AppModel> model = makeModel();
    // Empty commands are enough, because the test reads the specs and makes no content.
    installGuideWindows(registry, WindowCommands{}, *model, *workspace_);
    const WindowSpec& welcomeSpec = registry.spec(welcome);
    EXPECT_EQ(str(welcomeSpec.title), "Welcome to Quorvel");
    EXPECT_EQ(welcomeSpec.contentSize, QSize(540, 400));
    EXPECT_FALSE(welcomeSpec.resizable);
    const WindowSpec& helpSpec = registry.spec(help);
    EXPECT_EQ(str(helpSpec.title), "Quorvel Help");
    EXPECT_EQ(helpSpec.contentSize, QSize(800, 560));
    EXPECT_TRUE(helpSpec.resizable);
    EXPECT_EQ(helpSpec.minimumContentSize, QSize(680, 440));
}

TEST_F(WelcomeWindowTest, TheEntryRegistersBothWindowsInTheGivenRegistry) {
    // As the application does: the help window reaches the workspace only when it is made.
    const std::unique_ptr<AppModel> model = makeModel();
    ActivationState activation;
    WindowRegistry registry;
    AppWindows windows(activation, registry);
    int workspaceUses = 0;
    // The workspace is passed as a function, and the counter shows when it is called: not during
    // registration, and once in all after both contents are made.
    installGuideWindows(registry, windows, *model, [&]() -> Workspace& {
        ++workspaceUses;
        return *workspace_;
    });
    EXPECT_EQ(workspaceUses, 0);
    EXPECT_EQ(str(registry.spec(welcome).title), "Welcome to Quorvel");
    EXPECT_EQ(str(registry.spec(help).title), "Quorvel Help");
    std::unique_ptr<QWidget> welcomeContent(registry.spec(welcome).makeContent());
    EXPECT_NE(qobject_cast<WelcomeView*>(welcomeContent.get()), nullptr);
    std::unique_ptr<QWidget> helpContent(registry.spec(help).makeContent());
    EXPECT_NE(qobject_cast<HelpView*>(helpContent.get()), nullptr);
    EXPECT_EQ(workspaceUses, 1);
}

TEST_F(WelcomeWindowTest, FirstLaunchOpensTheWelcomeWindow) {
    // Nothing has been stored yet, so the model starts with onboarding pending.
    auto first = launch();
    EXPECT_TRUE(first->shows(welcome));
    ASSERT_NE(first->welcomeView(), nullptr);
    EXPECT_FALSE(first->shows(profiles));
}

TEST_F(WelcomeWindowTest, GetStartedEndsOnboardingAndLeadsToTheProfilesWindow) {
    {
        auto first = launch();
        ASSERT_NE(first->welcomeView(), nullptr);
        QTest::mouseClick(first->welcomeView()->getStartedButton(), Qt::LeftButton);
        EXPECT_TRUE(first->model->settings().onboardingDone);
        EXPECT_TRUE(storedSettings().onboardingDone);  // saved at once, not at quit
        EXPECT_FALSE(first->shows(welcome));
        EXPECT_TRUE(first->shows(profiles));
        // The profiles window is up before the check after the close runs, so the application
        // stays an ordinary one.
        first->clock->advance(std::chrono::milliseconds(150));
        EXPECT_EQ(first->activation.policy(), ActivationPolicy::regular);
    }
    auto next = launch();
    // Null, not merely hidden: the second launch read the saved flag and never made the window.
    // The empty identifier list shows that it opened no other window either.
    EXPECT_EQ(next->windows.window(welcome), nullptr);
    EXPECT_TRUE(next->windows.identifiers().isEmpty());
}

TEST_F(WelcomeWindowTest, ReturnChoosesGetStarted) {
    auto first = launch();
    WelcomeView* view = first->welcomeView();
    ASSERT_NE(view, nullptr);
    AppWindow* window = first->windows.window(welcome);
    // Keyboard focus takes effect only in the active window, so the window is made active first.
    QApplication::setActiveWindow(window);
    // Wherever the focus is, even on "Help".
    view->helpButton()->setFocus();
    // The key goes to the focused button itself, so Return has to reach "Get Started" from there.
    // The last check shows that "Help" did not act on it.
    QTest::keyClick(view->helpButton(), Qt::Key_Return);
    EXPECT_TRUE(storedSettings().onboardingDone);
    EXPECT_FALSE(first->shows(welcome));
    EXPECT_TRUE(first->shows(profiles));
    EXPECT_FALSE(first->shows(help));
}

// The rows' symbols fill their title-2 size in the accent colour; "Get Started" is the
// window's prominent button.
TEST_F(WelcomeWindowTest, RowSymbolsAreAccentTitleSizedAndGetStartedIsProminent) {
    // The desktop's icon theme, whose pictures of a symbol come in fixed sizes.
    IconTheme::ensure();
    auto first = launch();
    WelcomeView* view = first->welcomeView();
    ASSERT_NE(view, nullptr);
    // The rows need their final places before their positions are mapped and grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    auto* getStarted = qobject_cast<ProminentButton*>(view->getStartedButton());
    ASSERT_NE(getStarted, nullptr);
    EXPECT_TRUE(getStarted->isDefault());

    // A symbol in a text style stands as tall as the style's lines.
    const int size = QFontMetrics(GuideFonts::title2Font()).height();
    const QColor accent = view->palette().color(QPalette::Highlight);
    const QList<QWidget*> symbols = view->findChildren<QWidget*>("welcomeRowSymbol");
    const std::vector<WelcomeView::Row> rows = WelcomeView::rows();
    // The loop pairs symbols[index] with rows[index], so the count is fixed before either is
    // indexed.
    ASSERT_EQ(symbols.size(), 3);
    for (int index = 0; index < 3; ++index) {
        QWidget* symbol = symbols[index];
        // grab() takes a rectangle in the view's own coordinates, hence the mapping of the
        // symbol's corner.
        const QImage picture =
            view->grab(QRect(symbol->mapTo(view, QPoint(0, 0)), symbol->size())).toImage();
        // A pixel counts when each channel is less than 40 from the accent: for an accent red of
        // 50, values 11 to 89 pass. Edge pixels blended far into the background drop out.
        const QRect drawn = extent(picture, [&](QColor pixel) {
            return std::abs(pixel.red() - accent.red()) < 40 &&
                   std::abs(pixel.green() - accent.green()) < 40 &&
                   std::abs(pixel.blue() - accent.blue()) < 40;
        });
        // The same symbol as the theme draws it at the size of the style's lines.
        const QImage reference = SymbolIcons::icon(rows[index].symbol).pixmap(size, size).toImage();
        // The reference has a transparent background, so opacity marks its shape and its colour
        // doesn't matter.
        const QRect expected = extent(reference, [](QColor pixel) { return pixel.alpha() > 100; });
        // Multiplying first keeps the integer division useful: an expected height of 20 allows 18.
        // The tenth makes up for edge pixels lost in the colour match.
        EXPECT_GE(drawn.height(), expected.height() * 9 / 10)
            << str(rows[index].symbol) << " drawn " << drawn.height() << " of "
            << expected.height();
    }
}

TEST_F(WelcomeWindowTest, HelpOpensTheHelpWindowAndTheWelcomeWindowStays) {
    auto first = launch();
    ASSERT_NE(first->welcomeView(), nullptr);
    QTest::mouseClick(first->welcomeView()->helpButton(), Qt::LeftButton);
    EXPECT_TRUE(first->shows(help));
    EXPECT_NE(qobject_cast<HelpView*>(first->windows.window(help)->content()), nullptr);
    EXPECT_TRUE(first->shows(welcome));
    EXPECT_FALSE(first->model->settings().onboardingDone);
    // Stricter than reading the flag, which would also be false with other settings stored:
    // opening help must write nothing.
    EXPECT_FALSE(hasStoredSettings());
}

TEST_F(WelcomeWindowTest, ClosingTheWelcomeWindowLeavesOnboardingPending) {
    {
        auto first = launch();
        AppWindow* window = first->windows.window(welcome);
        ASSERT_NE(window, nullptr);
        window->close();  // what its close button does
        EXPECT_FALSE(first->shows(welcome));
        EXPECT_FALSE(first->model->settings().onboardingDone);
        EXPECT_FALSE(storedSettings().onboardingDone);
        // Unlike "Get Started", closing the window doesn't lead on to the profiles window.
        EXPECT_FALSE(first->shows(profiles));
    }
    auto next = launch();
    EXPECT_TRUE(next->shows(welcome));
}

TEST_F(WelcomeWindowTest, GetStartedAgainKeepsTheSavedSettings) {
    {
        auto first = launch();
        first->welcomeView()->getStarted();
    }
    // The raw bytes are kept rather than the decoded settings, so even a rewrite that decodes to
    // equal values but is stored differently would be noticed.
    const QByteArray saved = QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"))
                                 .value(QString::fromLatin1(AppSettings::defaultsKey))
                                 .toByteArray();
    ASSERT_FALSE(saved.isEmpty());

    // Reopened later, as the settings window's "Show the Welcome Screen Again" does.
    auto next = launch();
    // Onboarding is done by now, so this launch doesn't open the welcome window by itself.
    next->windows.openAppWindow(welcome);
    ASSERT_NE(next->welcomeView(), nullptr);
    QTest::mouseClick(next->welcomeView()->getStartedButton(), Qt::LeftButton);
    EXPECT_EQ(QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"))
                  .value(QString::fromLatin1(AppSettings::defaultsKey))
                  .toByteArray(),
              saved);
    EXPECT_FALSE(next->shows(welcome));
    EXPECT_TRUE(next->shows(profiles));
}

}  // namespace
}  // namespace quorvel::test

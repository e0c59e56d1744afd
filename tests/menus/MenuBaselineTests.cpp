/*
 * Adds the baseline items to a File and a Help menu in a real main window and checks titles,
 * positions, shortcuts and effects. Each test builds a MenuBaseline, calls addTo on the fixture's
 * menus and reads the titles back as a list; actions are then triggered directly or by key presses
 * in the active window. Counters in the fixture record closes and help calls, so no window is
 * really closed. Most tests pass a fixed language table, which keeps the expected titles
 * independent of the machine's settings.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "TestApplication.h"
#include "UrlCatcher.h"
#include "menus/HostLanguages.h"
#include "menus/MenuBaseline.h"
#include "menus/MenuvineBundle.h"
#include "menus/PackageLocalization.h"

namespace quorvel {
namespace {

// Gives one of two localizations, created on the first call and kept for the whole run. They
// differ only in the language list that holds "en" or "es"; a request for anything but "es" gets
// English.
PackageLocalization& kitTexts(const QString& language) {
    // Comes before the localizations are constructed, so the bundle's resources are there when
    // they look up texts.
    MenuvineBundle::loadResources();
    static PackageLocalization english(MenuvineBundle::name(),
                                       PackageLocalization::StringsBundle::openedPerLookup, [] {
                                           return HostLanguages{{"en", "es"}, {"en"}, {}, true};
                                       });
    static PackageLocalization spanish(MenuvineBundle::name(),
                                       PackageLocalization::StringsBundle::openedPerLookup, [] {
                                           return HostLanguages{{"en", "es"}, {"es"}, {}, true};
                                       });
    return language == "es" ? spanish : english;
}

// A window with the application's File menu (new items, then its own save group) and a Help
// menu, as the application builds them.
class MenuBaselineTest : public test::WithApplication, public ::testing::Test {
protected:
    void SetUp() override {
        file = window.menuBar()->addMenu("File");
        file->addAction("Save Current Dock as Profile");
        file->addAction("Import Profiles…");
        // The separator itself is kept, since addTo takes an action as the place to insert before.
        saveGroup = file->addSeparator();
        file->addAction("Export Profile…");
        help = window.menuBar()->addMenu("Help");
    }

    // Flattens a menu to text with "—" for separators, so one comparison covers both titles and
    // order.
    QStringList titles(QMenu* menu) const {
        QStringList result;
        for (QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return result;
    }

    // Shortcuts reach a window's menu actions only while that window is active, so tests that
    // press keys call this first.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QMainWindow window;
    QMenu* file = nullptr;
    QAction* saveGroup = nullptr;
    QMenu* help = nullptr;
    int closes = 0;
    int helps = 0;
    // Stands in for the real close action and only counts. It holds the fixture, so it must not
    // run after the test.
    CloseWindowAction countingClose{[this] { ++closes; }};
};

TEST_F(MenuBaselineTest, CloseWindowStandsBeforeTheSaveGroupWithoutHelp) {
    help->addAction("Existing");
    const MenuBaseline baseline(countingClose);
    // No help was given to the baseline, so it returns a null help item and leaves the Help menu
    // as it was.
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help, kitTexts("en"));
    EXPECT_EQ(titles(file), (QStringList{"Save Current Dock as Profile", "Import Profiles…",
                                         "Close Window", "—", "Export Profile…"}));
    EXPECT_EQ(items.close->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(items.help, nullptr);
    EXPECT_EQ(titles(help), QStringList{"Existing"});
    items.close->trigger();
    EXPECT_EQ(closes, 1);
}

TEST_F(MenuBaselineTest, CloseWindowGoesLastWithoutASaveGroup) {
    const MenuBaseline baseline(countingClose);
    // A null position means the end of the menu, after "Export Profile…".
    baseline.addTo(file, nullptr, help, kitTexts("en"));
    EXPECT_EQ(titles(file).last(), "Close Window");
}

// F1 is added as a second shortcut behind the given one, so either key runs the same action and
// the count reaches 2. Ctrl+W then shows that the close item answers to its key as well.
TEST_F(MenuBaselineTest, HelpItemAnswersToItsShortcutAndF1) {
    const MenuBaseline baseline(
        countingClose, MenuHelp::withAction("Quorvel", QKeySequence(Qt::CTRL | Qt::Key_Question),
                                            [this] { ++helps; }));
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help, kitTexts("en"));
    EXPECT_EQ(titles(help), QStringList{"Quorvel Help"});
    EXPECT_EQ(
        items.help->shortcuts(),
        (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)}));

    showActive();
    QTest::keyClick(&window, Qt::Key_Question, Qt::ControlModifier);
    EXPECT_EQ(helps, 1);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(helps, 2);
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 1);
}

TEST_F(MenuBaselineTest, HelpWithoutShortcutHasNoKeyEquivalent) {
    const MenuBaseline baseline(countingClose,
                                MenuHelp::withAction("Quorvel", std::nullopt, [this] { ++helps; }));
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help, kitTexts("en"));
    // F1 comes only together with a shortcut: without one the item has no key at all and works by
    // being chosen.
    EXPECT_TRUE(items.help->shortcuts().isEmpty());
    showActive();
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(helps, 0);
    items.help->trigger();
    EXPECT_EQ(helps, 1);
}

// The added items go ahead of what the Help menu already held, with the help item first.
TEST_F(MenuBaselineTest, ExtraHelpItemsFollowTheHelpItemInBuiltOrder) {
    help->addAction("About the Help Menu");
    int built = 0;
    const MenuBaseline baseline(
        countingClose, MenuHelp::withAction("Quorvel", std::nullopt, {}), [&built] {
            ++built;
            return QList<QAction*>{new QAction("Release Notes"), new QAction("Contact Support")};
        });
    // The builder runs in the constructor and not again in addTo, so the same actions serve
    // several menus.
    EXPECT_EQ(built, 1);
    baseline.addTo(file, saveGroup, help, kitTexts("en"));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(titles(help), (QStringList{"Quorvel Help", "Release Notes", "Contact Support",
                                         "About the Help Menu"}));
    // A second window's menus get the same items.
    QMenu otherHelp;
    // Null File menu and position are accepted; only the Help menu is filled.
    baseline.addTo(nullptr, nullptr, &otherHelp, kitTexts("en"));
    EXPECT_EQ(titles(&otherHelp),
              (QStringList{"Quorvel Help", "Release Notes", "Contact Support"}));
}

TEST_F(MenuBaselineTest, SpanishTitlesKeepTheNameUnchanged) {
    const MenuBaseline baseline(countingClose, MenuHelp::withAction("Quorvel", std::nullopt, {}));
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help, kitTexts("es"));
    // The whole title is translated, with the application name set into the Spanish pattern and
    // not translated itself.
    EXPECT_EQ(items.close->text(), "Cerrar ventana");
    EXPECT_EQ(items.help->text(), "Ayuda de Quorvel");
}

TEST_F(MenuBaselineTest, TitlesArePlainText) {
    const MenuBaseline baseline(countingClose, MenuHelp::withAction("R&D", std::nullopt, {}));
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help, kitTexts("en"));
    // "&&" is how a menu shows a literal ampersand; a single one would vanish as a mnemonic.
    EXPECT_EQ(items.help->text(), "R&&D Help");
}

TEST_F(MenuBaselineTest, HelpPageOpensItsAddress) {
    // Collects the addresses that the help actions open, in the order they were opened.
    test::UrlCatcher catcher;
    const QUrl web("https://example.invalid/help");
    QUrl local = QUrl::fromLocalFile("/tmp/quorvel-help.html");
    const MenuHelp webHelp = MenuHelp::page(web, "Quorvel");
    const MenuHelp fileHelp = MenuHelp::page(local, "Quorvel");
    local = QUrl("file:///changed");  // the help keeps its own copy
    EXPECT_EQ(webHelp.appName, "Quorvel");
    // A help page has no shortcut by default, so its menu item gets no F1 either.
    EXPECT_FALSE(webHelp.shortcut);
    webHelp.action();
    fileHelp.action();
    EXPECT_EQ(catcher.opened, (QList<QUrl>{web, QUrl::fromLocalFile("/tmp/quorvel-help.html")}));
}

TEST_F(MenuBaselineTest, KitUsesItsOwnTables) {
    // Whatever language the process chose, the title comes from one of the kit's two tables.
    const MenuBaseline baseline(countingClose, MenuHelp::withAction("Quorvel", std::nullopt, {}));
    // Without a localization argument the bundle's own one is used.
    const MenuBaseline::Items items = baseline.addTo(file, saveGroup, help);
    // Read from the bundle at run time, so the test holds whether the process runs in English or
    // Spanish.
    const QString language = MenuvineBundle::localization().language();
    EXPECT_EQ(items.help->text(), language == "es" ? "Ayuda de Quorvel" : "Quorvel Help");
}

}  // namespace
}  // namespace quorvel

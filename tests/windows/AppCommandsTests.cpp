/*
 * Drives the menu bar and its shortcuts against a live model, and checks the About panel. The
 * fixture hands AppCommands callbacks that append to `calls`, so requests that leave the model
 * show up as a list of strings. Profile commands are judged by their effect on the library, the
 * selection and the Dock preferences held in memory. openWindow has to run before the menu
 * helpers, because it sets the `bar` they search. Items are looked up by their visible titles, so
 * a changed title makes a lookup return null.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/commands/AboutPanel.h"
#include "app/commands/AppCommands.h"
#include "app/model/UndoManager.h"
#include "app/shell/ActivationState.h"
#include "app/windows/MainView.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

class AppCommandsTest : public WindowsFixture {
protected:
    void SetUp() override {
        // The base set-up runs before model() is first asked for, since AppCommands is built on
        // that model.
        WindowsFixture::SetUp();
        AppCommands::Actions actions;
        // The window's id becomes part of the entry, which tells apart two items sharing this
        // callback: Settings leaves "open settings" and the help item "open help".
        actions.openWindow = [this](const QString& id) { calls.append("open " + id); };
        actions.checkForUpdates = [this] { calls.append("updates"); };
        actions.showMoreApps = [this] { calls.append("more apps"); };
        actions.showAbout = [this] { calls.append("about"); };
        actions.quit = [this] { calls.append("quit"); };
        commands = std::make_unique<AppCommands>(model(), actions);
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        commands.reset();
    }

    // The profiles window as the application makes it: the view and the menu bar.
    QMainWindow* openWindow() {
        view = new MainView(model());
        window = showInWindow(view);
        // The commands are made without a window and fill its menu bar here, so the helpers below
        // have nothing to search until this has run.
        bar = commands->install(*window);
        settle();
        return window;
    }

    // Matches the exact title and gives null when there is none. item passes that null on, whereas
    // itemsOf and editItem use the result directly and so need a title that exists.
    QMenu* menu(const QString& title) const {
        for (QAction* action : bar->actions()) {
            if (action->menu() && action->text() == title) return action->menu();
        }
        return nullptr;
    }
    // Null stands for a missing menu as well as a missing item. The match is exact, so titles
    // ending in an ellipsis need the single character "…", not three dots.
    QAction* item(const QString& menuTitle, const QString& title) const {
        QMenu* found = menu(menuTitle);
        if (!found) return nullptr;
        for (QAction* action : found->actions()) {
            if (action->text() == title) return action;
        }
        return nullptr;
    }
    // A menu's items, "-" for a divider, each with its first shortcut.
    QStringList itemsOf(const QString& menuTitle) const {
        QStringList items;
        for (QAction* action : menu(menuTitle)->actions()) {
            if (action->isSeparator()) {
                items.append("-");
            } else {
                // Portable text spells the modifiers the same way on every platform, so the
                // expected lists can say "Ctrl+N". An item without a shortcut stays bare, with no
                // trailing space.
                const QString key = action->shortcut().toString(QKeySequence::PortableText);
                items.append(key.isEmpty() ? action->text() : action->text() + " " + key);
            }
        }
        return items;
    }
    // The title and enabled state of an Edit item, as the menu shows it just before opening.
    QAction* editItem(const QString& prefix) const {
        // Compares the start of the title only, because the rest changes with the last action:
        // "Undo" also finds "Undo Delete Profile".
        for (QAction* action : menu("Edit")->actions()) {
            if (action->text().startsWith(prefix)) return action;
        }
        return nullptr;
    }

    std::unique_ptr<AppCommands> commands;
    // The window, view and bar stay null until openWindow is called; `commands` exists from SetUp
    // on.
    QMainWindow* window = nullptr;
    MainView* view = nullptr;
    QMenuBar* bar = nullptr;
    QStringList calls;
};

TEST_F(AppCommandsTest, MenusHoldTheirItemsInOrderWithShortcuts) {
    openWindow();
    QStringList titles;
    for (QAction* action : bar->actions()) titles.append(action->text());
    EXPECT_EQ(titles, (QStringList{"Quorvel", "File", "Edit", "Profile", "Help"}));
    EXPECT_EQ(itemsOf("Quorvel"),
              (QStringList{"About Quorvel", "More Mac Apps…", "-", "Check for Updates…", "-",
                           "Settings… Ctrl+,", "-", "Quit Quorvel Ctrl+Q"}));
    EXPECT_EQ(itemsOf("File"),
              (QStringList{"Save Current Dock as Profile Ctrl+N", "Import Profiles… Ctrl+Shift+I",
                           "Close Window Ctrl+W", "-", "Export Profile… Ctrl+Shift+E"}));
    EXPECT_EQ(
        itemsOf("Profile"),
        (QStringList{"Switch to This Profile Ctrl+Return", "Update from Current Dock Ctrl+Shift+U",
                     "-", "Duplicate Ctrl+D", "Delete Profile", "-", "Restore Original Dock…"}));
    // value(0) gives null for an empty menu instead of failing inside Qt, and the assertion below
    // then reports it. The item has several shortcuts, so the whole list is searched rather than
    // the first one.
    QAction* help = menu("Help")->actions().value(0);
    ASSERT_TRUE(help);
    EXPECT_EQ(str(help->text()), "Quorvel Help");
    EXPECT_TRUE(help->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Question)));
    EXPECT_TRUE(help->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    // The keypad's Enter switches too.
    EXPECT_TRUE(item("Profile", "Switch to This Profile")
                    ->shortcuts()
                    .contains(QKeySequence(Qt::CTRL | Qt::Key_Enter)));
}

TEST_F(AppCommandsTest, ProfileCommandsNeedASelectionAndRestoreNeedsAnOriginalBackup) {
    const Uuid id = addProfile("Work");
    openWindow();
    // The five items that act on the selected profile are checked together. Export belongs to them
    // although it sits in the File menu.
    auto profileItems = [this](bool enabled) {
        for (const char* title : {"Switch to This Profile", "Update from Current Dock", "Duplicate",
                                  "Delete Profile"}) {
            EXPECT_EQ(item("Profile", title)->isEnabled(), enabled) << title;
        }
        EXPECT_EQ(item("File", "Export Profile…")->isEnabled(), enabled);
    };
    // The library has a profile by now, but none is selected: having profiles does not enable
    // these items.
    profileItems(false);
    for (const auto& [menuTitle, title] : {std::pair{"File", "Save Current Dock as Profile"},
                                           {"File", "Import Profiles…"},
                                           {"Quorvel", "Settings…"},
                                           {"Quorvel", "Check for Updates…"},
                                           {"Quorvel", "About Quorvel"},
                                           {"Quorvel", "More Mac Apps…"}}) {
        EXPECT_TRUE(item(menuTitle, title)->isEnabled()) << title;
    }
    // Restoring depends on a backup of the original Dock and not on the selection, so it is still
    // off after the next step and comes on with the first switch.
    EXPECT_FALSE(item("Profile", "Restore Original Dock…")->isEnabled());

    model().setSelection(id);
    // Read without settle() in between, so the menus have to follow the model's signal at once
    // rather than on a later turn of the event loop.
    profileItems(true);

    // The first switch backs up the original Dock, and the list of backups then shows it.
    item("Profile", "Switch to This Profile")->trigger();
    EXPECT_TRUE(model().hasOriginalBackup());
    EXPECT_TRUE(item("Profile", "Restore Original Dock…")->isEnabled());

    // While busy only the switch is taken away.
    model().setBusy(true);
    EXPECT_FALSE(item("Profile", "Switch to This Profile")->isEnabled());
    EXPECT_TRUE(item("Profile", "Restore Original Dock…")->isEnabled());
    EXPECT_TRUE(item("Profile", "Duplicate")->isEnabled());
    model().setBusy(false);
    EXPECT_TRUE(item("Profile", "Switch to This Profile")->isEnabled());
}

TEST_F(AppCommandsTest, ControlReturnSwitchesTheSelectedProfile) {
    const Uuid id = addProfile("Work", layoutOf({"Safari", "Notes"}));
    openWindow();
    model().setSelection(id);
    settle();
    // The key goes to the window and not to the menu item, which tests that the shortcut is really
    // active there.
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(model().library().activeID, id);
    // A single restart is expected: a switch that wrote the settings in two steps and restarted
    // the Dock after each would fail here.
    EXPECT_EQ(preferences_->memory.restarts(), 1);
    EXPECT_EQ(DockLayout(preferences_->memory.domain), layoutOf({"Safari", "Notes"}));
}

TEST_F(AppCommandsTest, UndoInTheEditMenuBringsADeletedProfileBack) {
    const Uuid id = addProfile("Work");
    addProfile("Home");
    openWindow();
    ASSERT_TRUE(model().undoManager());
    // Two profiles have been added by now, yet there is nothing to undo; adding them through the
    // fixture leaves no step behind.
    EXPECT_FALSE(editItem("Undo")->isEnabled());

    model().setSelection(id);
    item("Profile", "Delete Profile")->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"Home"}));
    QAction* undo = editItem("Undo");
    EXPECT_EQ(str(undo->text()), "Undo Delete Profile");
    EXPECT_TRUE(undo->isEnabled());

    undo->trigger();
    // Work returns to its old place before Home instead of being appended, and the selection
    // returns with it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Home"}));
    EXPECT_EQ(model().selection(), id);
    EXPECT_EQ(str(editItem("Redo")->text()), "Redo Delete Profile");
}

// Undo and redo typed in the focused name field: with the rename saved they act on the window's
// undo manager and the field follows; with typing not yet saved the field undoes its own text.
TEST_F(AppCommandsTest, ControlZInTheFocusedNameFieldTakesTheRenameBack) {
    const Uuid id = addProfile("Old");
    openWindow();
    model().setSelection(id);
    settle();
    QLineEdit* field = view->detail()->nameField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "New");
    // Return saves the rename but leaves the focus in the field. That matters for the next key,
    // which must reach the field and still act on the window's undo manager.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(names(), (std::vector<std::string>{"New"}));
    ASSERT_TRUE(field->hasFocus());

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Old"}));
    // The library and the field are checked separately, since the name could go back in the model
    // while the field kept showing "New".
    EXPECT_EQ(field->text(), "Old");
    // Leaving the field records nothing new, so the rename can still be redone.
    view->list()->setFocus();
    settle();
    EXPECT_EQ(str(editItem("Redo")->text()), "Redo Rename");
    field->setFocus();
    // Ctrl+Shift+Z is the redo key; it too is typed into the field and not sent to the menu.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"New"}));
    EXPECT_EQ(field->text(), "New");

    // Typing not yet saved: the field takes its own text back, the profile keeps its name.
    QTest::keyClicks(field, "er");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    settle();
    // Both letters go in one step, from "Newer" to "New". Had the key reached the window's undo
    // manager instead, the profile would be called "Old" again.
    EXPECT_EQ(field->text(), "New");
    EXPECT_EQ(names(), (std::vector<std::string>{"New"}));
}

TEST_F(AppCommandsTest, ItemsThatNeedTheSelectionDoNothingOnceItHasGone) {
    const Uuid id = addProfile("Work");
    openWindow();
    model().setSelection(id);
    // Fetched while the selection still stands, so the item is enabled. QAction ignores a trigger
    // while disabled, and the test would then prove nothing.
    QAction* duplicate = item("Profile", "Duplicate");
    // A selection cleared without telling the menus (as between the menu opening and the pick).
    const QSignalBlocker quiet(&model());
    model().setSelection(std::nullopt);
    // The blocked signals left the item enabled, so the pick does reach the command. The command
    // itself has to look at the selection again and find none.
    duplicate->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"Work"}));
}

TEST_F(AppCommandsTest, ItemsOutsideTheModelCallTheirActions) {
    openWindow();
    item("Quorvel", "About Quorvel")->trigger();
    item("Quorvel", "More Mac Apps…")->trigger();
    item("Quorvel", "Check for Updates…")->trigger();
    item("Quorvel", "Settings…")->trigger();
    menu("Help")->actions().value(0)->trigger();
    // One list for all five picks also fixes their order and shows that none of them called a
    // second action.
    EXPECT_EQ(calls, (QStringList{"about", "more apps", "updates", "open settings", "open help"}));
}

TEST_F(AppCommandsTest, SavingTheDockFromTheFileMenuAddsAProfile) {
    openWindow();
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile"}));
    EXPECT_TRUE(model().selection().has_value());
}

TEST(AboutPanelTest, CreditsAreTwoSmallSecondaryLinesEndingWithTheSupportAddress) {
    // Fonts and widgets need an application object, and these tests have no fixture that would
    // make one.
    windowsTestApplication();
    // The address is a parameter, so the wording can be checked against a fixed one whatever
    // address the application uses.
    EXPECT_EQ(str(AboutPanel::credits("help@example.org")),
              "Save your Dock as profiles and switch in one click\n"
              "Your profiles stay on this Mac. Questions: help@example.org");
    EXPECT_FALSE(AboutPanel::supportAddress().isEmpty());
    // A colon would mean a scheme such as "mailto:" in front, which doesn't belong in text meant
    // to be read.
    EXPECT_FALSE(AboutPanel::supportAddress().contains(':'));
    AboutPanel panel;
    QLabel* credits = panel.creditsLabel();
    EXPECT_EQ(credits->text(), AboutPanel::credits(AboutPanel::supportAddress()));
    // As plain text the label shows its string literally and never takes part of it for markup.
    EXPECT_EQ(credits->textFormat(), Qt::PlainText);
    EXPECT_LT(credits->font().pointSizeF(), QApplication::font().pointSizeF());
}

TEST(AboutPanelTest, ShowingThePanelMakesTheApplicationAnOrdinaryOneAndReusesThePanel) {
    windowsTestApplication();
    ActivationState activation;
    AboutPanel panel;
    showAboutPanel(panel, activation);
    EXPECT_EQ(activation.policy(), ActivationPolicy::regular);
    EXPECT_EQ(activation.activations(), 1);
    EXPECT_TRUE(panel.isVisible());
    // The panel lives on the stack, so closing must hide it and not delete it. The second call
    // then has to bring the same object back.
    panel.close();
    showAboutPanel(panel, activation);
    EXPECT_TRUE(panel.isVisible());
    panel.close();
}

}  // namespace
}  // namespace quorvel::test

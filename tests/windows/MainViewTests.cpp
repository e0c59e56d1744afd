/*
 * Runs the profiles window against a live model and a Dock held by the fixture. Tests change the
 * model or send events to the widgets, call settle so that the view catches up, and then read what
 * it shows. Selection, problem and undo manager are shared between model and window, and the tests
 * follow them in both directions. List rows are read through the roles of ProfileListModel,
 * because there is no widget per row to inspect. open must come before the other helpers, which
 * all rely on `view`.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/model/UndoManager.h"
#include "app/windows/EmptyStateView.h"
#include "app/windows/MainView.h"
#include "app/windows/ProblemAlert.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "app/windows/ProfileListModel.h"
#include "core/profiles/LibraryFile.h"
#include "menus/WindowUndoManager.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

class MainViewTest : public WindowsFixture {
protected:
    // Whatever the model holds before this call has to be picked up while the view is built; later
    // changes reach it through signals. Several tests set the selection or save a profile first to
    // cover that way in.
    MainView* open() {
        view = new MainView(model());
        window = showInWindow(view);
        return view;
    }
    ProfileList* list() const { return view->list(); }
    // Gives null for an unknown title; the titles must match exactly.
    QAction* toolItem(const QString& title) const {
        for (QAction* action : view->toolBar()->actions()) {
            if (action->text() == title) return action;
        }
        return nullptr;
    }
    // The visible labels of the detail column.
    QStringList detailTexts() const {
        // Searches the children at all depths. isVisibleTo asks whether a label would show within
        // the view, so labels hidden on purpose are left out whatever the state of the window
        // itself.
        QStringList texts;
        for (QLabel* label : view->detailContent()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(view)) texts.append(label->text());
        }
        return texts;
    }
    QPoint rowCentre(int row) const { return list()->rowRect(row).center(); }
    // What a row shows for one of its parts (ProfileListModel's roles).
    QVariant shown(int row, int role) const { return list()->rows().index(row).data(role); }
    bool isCurrent(int row) const { return shown(row, ProfileListModel::isCurrentRole).toBool(); }
    // Drags the rows of `ids` over the list's viewport and drops them at `position`. A drop goes
    // only to the widget that accepted the drag's entry, as with a real drag.
    void drop(const std::vector<Uuid>& ids, QPoint position) {
        // The dragged data is one id per line under the list's own type, so the order of `ids` is
        // the order in the data.
        QStringList lines;
        for (const Uuid& id : ids) lines.append(QString::fromStdString(id.text()));
        QMimeData data;
        data.setData(ProfileList::mimeType, lines.join('\n').toUtf8());
        // Enter, move and drop are sent in the order of a real drag. sendEvent returns once the
        // event is handled, so `data` on the stack outlives all three.
        QDragEnterEvent enter(position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &move);
        QDropEvent event(position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
        // Lets the rows follow the new order, so callers can read the list right after the drop.
        settle();
    }

    QMainWindow* window = nullptr;
    MainView* view = nullptr;
};

TEST_F(MainViewTest, AnEmptyLibraryOffersToSaveTheDock) {
    open();
    // The object name tells which of the possible panes stands in the detail column.
    EXPECT_EQ(view->detailContent()->objectName(), "noProfiles");
    EXPECT_TRUE(detailTexts().contains("No Profiles Yet"));
    EXPECT_TRUE(detailTexts().contains(
        "Set up your Dock the way you like it for work, school or watching shows, then save it "
        "as a profile. Switch between profiles from the menu bar."));
    // Exporting needs at least one profile; saving and importing are how the first one arrives, so
    // they stay available.
    EXPECT_FALSE(toolItem("Export All")->isEnabled());
    EXPECT_TRUE(toolItem("Save Current Dock")->isEnabled());
    EXPECT_TRUE(toolItem("Import")->isEnabled());

    // The cast gives null when another kind of pane is shown, which the assertion below catches
    // before the button is used.
    auto* empty = qobject_cast<EmptyStateView*>(view->detailContent());
    ASSERT_TRUE(empty && empty->actionButton());
    EXPECT_EQ(empty->actionButton()->text(), "Save Current Dock");
    empty->actionButton()->click();
    settle();
    ASSERT_EQ(names(), (std::vector<std::string>{"New Profile"}));
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(view->detail()->profileId(), model().library().profiles[0].id);
    // The empty state has been replaced and not just covered: the detail view is now the content
    // of the column.
    EXPECT_EQ(view->detailContent(), view->detail());
    EXPECT_TRUE(toolItem("Export All")->isEnabled());
    // The fresh profile's name field takes the focus, once.
    EXPECT_TRUE(view->detail()->nameField()->hasFocus());
    // The request for focus is used up once it is met. Left standing, it would pull the focus into
    // the name field again on a later update.
    EXPECT_FALSE(model().focusName());
}

// Whether the save opens the window on the fresh profile or finds it open on another one.
// Another program still writing the library as Quorvel starts: no empty list is offered as the
// user's, until the file reads whole.
TEST_F(MainViewTest, ALibraryStillBeingWrittenIsWaitedForRatherThanShownEmpty) {
    ProfileLibrary library;
    library.add(Profile(Uuid::random(), "Büro", "house", layoutOf({"Finder", "Mail"}), 1.0));
    const std::string text = LibraryFile::encoded(library);
    // The folder is made first because ofstream doesn't create one.
    std::filesystem::create_directories(dataFolder());
    // The stream is a temporary, closed at the end of this statement, so the half file is on disk
    // before the model is made and starts loading.
    std::ofstream(libraryPath(), std::ios::binary) << text.substr(0, text.size() / 2);
    AppModel& m = makeModel();
    m.loadInBackground();
    ASSERT_TRUE(m.loading());
    open();
    settle();
    EXPECT_EQ(view->detailContent()->objectName(), "waitingForProfiles");
    EXPECT_TRUE(detailTexts().contains("Waiting for Your Profiles"));

    // Truncating and writing the full text stands for the other program finishing its work.
    std::ofstream(libraryPath(), std::ios::binary | std::ios::trunc) << text;
    // The waiting runs on the fixture's clock, so moving it on by 100 ms brings the next look at
    // the file without a real pause.
    clock_->advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_FALSE(m.loading());
    // The library has arrived but no profile is chosen, so this is the pane for an empty selection
    // and no longer the waiting one.
    EXPECT_EQ(view->detailContent()->objectName(), "nothingSelected");
    EXPECT_EQ(names(), std::vector<std::string>{"Büro"});
}

TEST_F(MainViewTest, TypingRightAfterSavingTheDockReplacesTheNewProfilesName) {
    // Takes the default name, so that a saved Dock becomes "New Profile 2". After that one is
    // renamed the number is free again, which is why both saves below expect the same text.
    addProfile("New Profile");
    auto typeAfterSave = [this](const char* typed) {
        ASSERT_TRUE(view->detail());
        QLineEdit* field = view->detail()->nameField();
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), "New Profile 2");
        // Nothing is selected by the test itself. The typed text replaces the name only if the
        // field got the focus with all of its text selected.
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // Saved before the window exists, so the request for focus has to wait until the view is
    // built. The second save finds the window open on another profile.
    model().saveCurrentDock();
    open();
    typeAfterSave("Home");
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile", "Home"}));

    model().saveCurrentDock();
    settle();
    typeAfterSave("Work");
    EXPECT_EQ(names(), (std::vector<std::string>{"New Profile", "Home", "Work"}));
}

TEST_F(MainViewTest, NothingSelectedAndTheSelectionFollowTheList) {
    const Uuid work = addProfile("Work");
    const Uuid home = addProfile("Home");
    open();
    EXPECT_EQ(view->detailContent()->objectName(), "nothingSelected");
    EXPECT_TRUE(detailTexts().contains("Nothing Selected"));
    EXPECT_TRUE(detailTexts().contains("Choose a profile in the list."));

    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // The model has the new selection right after the click, whereas the detail column is checked
    // only after settle().
    EXPECT_EQ(model().selection(), home);
    settle();
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(view->detail()->profileId(), home);

    // The other direction: a selection made in the model has to move the list's current row.
    model().setSelection(work);
    settle();
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(view->detail()->profileId(), work);
}

TEST_F(MainViewTest, OnlyTheRowOfTheProfileTheDockShowsIsMarkedNow) {
    addProfile("Work", layoutOf({"Safari"}));
    addProfile("Home", layoutOf({"Finder", "Mail"}));  // the Dock of the fixture
    addProfile("Play", layoutOf({"Music"}));
    open();
    ASSERT_EQ(list()->count(), 3);
    // The row of Home must be marked and the other two must not, so this also fails when too many
    // rows are marked.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(isCurrent(row), row == 1) << row;
    EXPECT_EQ(shown(1, ProfileListModel::badgeRole).toString(), "Now");
    EXPECT_TRUE(
        shown(1, Qt::AccessibleDescriptionRole).toString().endsWith("This is your Dock now"));
    EXPECT_FALSE(shown(1, Qt::DisplayRole).toString().isEmpty());
    EXPECT_FALSE(shown(1, ProfileListModel::captionRole).toString().isEmpty());

    // An unreadable Dock marks no row; no alert is raised for it.
    model().setCurrent(std::nullopt);
    settle();
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(isCurrent(row));
    EXPECT_FALSE(view->alert()->box());
}

TEST_F(MainViewTest, ALongLibraryMarksTheDocksProfileOnceMatchedAndAgainAfterAnEdit) {
    // Thousands of profiles the size of the Dock, each with an app the Dock lacks, so that each
    // takes a file check; the Dock's own profile comes last. Matched over several turns, the
    // sidebar's row and the detail pane's mark must still land on it.
    constexpr int others = 3000;
    for (int i = 0; i < others; ++i) {
        // 10007 is prime and doesn't divide 7919, so the 3000 numbers all differ: 0, 7919, 5831
        // and so on. No two of these profiles share their second app, and an answer for one can't
        // be reused for another.
        addProfile("Profile " + std::to_string(i + 1),
                   layoutOf({"Finder", "Äpp " + std::to_string(i * 7919 % 10007)}));
    }
    const Uuid home = addProfile("Home", layoutOf({"Finder", "Mail"}));  // the fixture's Dock
    model().setSelection(home);
    open();
    // Both places must show the mark at once. Home is the last row, whose index equals `others`,
    // and the detail view is tested for null before it is used.
    auto marked = [&] {
        return isCurrent(others) && view->detail() &&
               view->detail()->currentMark()->isVisibleTo(view->detail());
    };
    // Polls while events are handled and returns as soon as the mark appears; 20 seconds is the
    // limit and not the expected time.
    EXPECT_TRUE(QTest::qWaitFor(marked, 20000));
    ASSERT_TRUE(marked());
    // The Dock already shows this profile, so no switch is offered.
    EXPECT_FALSE(view->detail()->switchButton()->isVisibleTo(view->detail()));
    // A sample of 31 rows, enough to notice marks left behind during the search without reading
    // all 3000.
    for (int row = 0; row < others; row += 97) EXPECT_FALSE(isCurrent(row)) << row;

    // A rename forgets the kept match; the search starts over and finds the same profile.
    model().rename(home, QStringLiteral("Home at the desk"));
    settle();
    EXPECT_TRUE(QTest::qWaitFor(marked, 20000));
    EXPECT_TRUE(marked());
    EXPECT_EQ(shown(others, ProfileListModel::badgeRole).toString(), "Now");
}

TEST_F(MainViewTest, EditsRedrawTheRowsInPlaceAndNoRowShowsAnotherProfileMeanwhile) {
    const Uuid work = addProfile("Work", layoutOf({"Safari"}));
    const Uuid home = addProfile("Home", layoutOf({"Finder", "Mail"}));  // the fixture's Dock
    const Uuid play = addProfile("Play", layoutOf({"Music"}));
    model().setSelection(home);
    open();
    ASSERT_EQ(list()->count(), 3);
    // Play has one app at this point, like Work. The text is kept to show later that Play's
    // caption changed with its layout and that Work's did not.
    const QString oneApp = shown(2, ProfileListModel::captionRole).toString();
    // A reset would throw away the current row and the scroll position, so edits have to arrive as
    // changes to existing rows.
    QSignalSpy resets(&list()->rows(), &QAbstractItemModel::modelReset);

    // A rename, a new symbol and a new layout keep the rows and the selection.
    model().rename(play, QStringLiteral("Play — Spiele 🎮"));
    model().setSymbol(play, QStringLiteral("gamecontroller"));
    model().replaceLayout(play, layoutOf({"Music", "Photos", "Notes"}));
    settle();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(shown(2, Qt::DisplayRole).toString(), QStringLiteral("Play — Spiele 🎮"));
    EXPECT_EQ(shown(2, ProfileListModel::symbolRole).toString(), "gamecontroller");
    EXPECT_NE(shown(2, ProfileListModel::captionRole).toString(), oneApp);
    EXPECT_EQ(shown(0, ProfileListModel::captionRole).toString(), oneApp);
    EXPECT_TRUE(isCurrent(1));

    // Between a deletion and the turn the rows follow it, a row shows its own profile wherever
    // it now is, and nothing for the one that is gone.
    model().deleteProfiles({work});
    // Read before settle(): the library has two profiles, but the list still has its three rows.
    ASSERT_EQ(list()->count(), 3);
    EXPECT_FALSE(shown(0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(shown(0, ProfileListModel::captionRole).isValid());
    // Home is now first in the library while its row is still the second. A row that looked up its
    // profile by position would show Play here, so rows must go by id.
    EXPECT_EQ(shown(1, Qt::DisplayRole).toString(), "Home");
    EXPECT_EQ(shown(1, ProfileListModel::idRole).toString(), QString::fromStdString(home.text()));
    EXPECT_EQ(shown(2, Qt::DisplayRole).toString(), QStringLiteral("Play — Spiele 🎮"));
    settle();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(shown(0, Qt::DisplayRole).toString(), "Home");
    // Once the rows have followed, Play has moved up by one, and the deleted profile is reported
    // as -1.
    EXPECT_EQ(list()->rowOf(play), 1);
    EXPECT_EQ(list()->rowOf(work), -1);
    EXPECT_TRUE(isCurrent(0));
}

TEST_F(MainViewTest, ShowingTheWindowReadsTheDockAndTheBackupsAgain) {
    addProfile("Work", layoutOf({"Safari"}));
    open();
    EXPECT_FALSE(isCurrent(0));
    window->hide();
    // The Dock changes while the window is hidden, and the test doesn't tell the model. The mark
    // can appear only because showing the window reads the Dock again.
    setDock(layoutOf({"Safari"}));
    window->show();
    settle();
    EXPECT_EQ(model().current(), layoutOf({"Safari"}));
    EXPECT_TRUE(isCurrent(0));
}

TEST_F(MainViewTest, AThousandsLongLibraryMakesNoWidgetPerRowAndShowsTheSelection) {
    ProfileLibrary library = oneAppProfiles(4000);
    model().setLibrary(library);
    open();
    ASSERT_EQ(list()->count(), 4000);
    // The viewport may have a few helper widgets of its own; one widget per row would make 4000.
    EXPECT_LT(list()->viewport()->findChildren<QWidget*>().size(), 10);

    const Uuid last = model().library().profiles.back().id;
    model().setSelection(last);
    settle();
    EXPECT_EQ(list()->currentRow(), 3999);
    // Selecting a profile must also scroll to it. For a row out of sight the two rectangles
    // wouldn't meet.
    EXPECT_TRUE(list()->viewport()->rect().intersects(list()->rowRect(3999)));
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(view->detail()->profileId(), last);
}

TEST_F(MainViewTest, DraggingARowReordersTheLibraryAndUndoLeavesTheOrder) {
    const Uuid a = addProfile("A");
    addProfile("B");
    addProfile("C");
    open();
    ASSERT_EQ(list()->count(), 3);
    // A dropped on the lower half of C goes to the end.
    drop({a}, rowCentre(2) + QPoint(0, 3));
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
    ASSERT_EQ(list()->count(), 3);
    EXPECT_EQ(list()->idAt(2), a);
    // Dropped on the upper half of B (now first), it goes to the top.
    drop({a}, rowCentre(0) - QPoint(0, 3));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));

    ASSERT_TRUE(model().undoManager());
    // Reordering is not recorded as an undo step, so after two moves there is still nothing to
    // take back.
    EXPECT_FALSE(model().undoManager()->canUndo());
}

TEST_F(MainViewTest, ForeignDragsAreRefused) {
    addProfile("A");
    addProfile("B");
    open();
    // Plain text alone, without the list's own type, even though it spells the name of a profile.
    QMimeData data;
    data.setText("A");
    QDragEnterEvent enter(rowCentre(1), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list()->viewport(), &enter);
    // Refusing the entry is enough: after that a drag sends neither moves nor a drop to this
    // widget.
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MainViewTest, TheContextMenuActsOnItsOwnRowNotOnTheSelection) {
    const Uuid work = addProfile("Work");
    addProfile("Home");
    open();
    model().setSelection(work);
    settle();

    // The event carries the position twice, in the viewport to find the row and on the screen to
    // place the menu. Row 1 is Home, while Work is selected.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rowCentre(1),
                            list()->viewport()->mapToGlobal(rowCentre(1)));
    QCoreApplication::sendEvent(list()->viewport(), &event);
    QMenu* menu = list()->contextMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items, (QStringList{"Switch to This Profile", "Update from Current Dock", "-",
                                  "Duplicate", "Export…", "-", "Delete"}));
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->isEnabled());
    // Delete is the last item. It must take away Home, the row under the pointer, and leave the
    // selected Work alone.
    menu->actions().last()->trigger();
    menu->close();
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Work"}));
    EXPECT_EQ(model().selection(), work);
    // Deleting from this menu is an undoable step with the same title as from the Profile menu.
    EXPECT_EQ(str(model().undoManager()->undoMenuItemTitle()), "Undo Delete Profile");
}

TEST_F(MainViewTest, TheDeleteKeyDeletesTheSelectedProfileAndUndoBringsItBack) {
    addProfile("Work");
    const Uuid home = addProfile("Home");
    open();
    // Without the focus in the list the Delete key would not be the list's to handle.
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Delete);  // nothing selected: nothing happens
    EXPECT_EQ(names().size(), 2u);

    model().setSelection(home);
    settle();
    QTest::keyClick(list(), Qt::Key_Delete);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Work"}));
    EXPECT_EQ(view->detailContent()->objectName(), "nothingSelected");

    // Undoing restores the selection along with the profile, so the detail column shows Home again
    // and not the empty pane.
    model().undoManager()->undo();
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Work", "Home"}));
    EXPECT_EQ(model().selection(), home);
    EXPECT_EQ(view->detail()->profileId(), home);
}

TEST_F(MainViewTest, TheWindowHandsItsUndoManagerToTheModel) {
    EXPECT_FALSE(model().undoManager());
    open();
    // The window's manager is stored as a general type, so the cast also shows that it is the kind
    // the model works with.
    auto* manager = qobject_cast<UndoManager*>(WindowUndoManager::of(window));
    ASSERT_TRUE(manager);
    EXPECT_EQ(model().undoManager(), manager);
    // A window that offers another manager hands that one over.
    auto* other = new UndoManager(window);
    WindowUndoManager::set(window, other);
    EXPECT_EQ(model().undoManager(), other);
    WindowUndoManager::set(window, nullptr);
    EXPECT_EQ(model().undoManager(), nullptr);
}

TEST_F(MainViewTest, TheProblemAlertClearsTheProblemHoweverItIsDismissed) {
    open();
    // The first pass presses the button and the second uses Escape. The second also shows that a
    // new problem brings up an alert after the first was dismissed.
    for (bool byEscape : {false, true}) {
        model().setProblem(QStringLiteral("“<b>x</b>.json” isn’t a Quorvel profile file."));
        settle();
        QMessageBox* box = view->alert()->box();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "Something went wrong");
        // The name in the message contains tags, and they must come through unchanged.
        EXPECT_EQ(box->informativeText(), "“<b>x</b>.json” isn’t a Quorvel profile file.");
        if (byEscape) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->buttons().front()->text(), "OK");
            box->buttons().front()->click();
        }
        settle();
        // Both sides are checked: had the model kept the problem, the alert would come back the
        // next time the window is shown.
        EXPECT_FALSE(model().problem()) << byEscape;
        EXPECT_FALSE(view->alert()->box());
    }
}

TEST_F(MainViewTest, AProblemClearedElsewhereTakesTheAlertDown) {
    open();
    model().setProblem(QStringLiteral("Quorvel couldn’t read your Dock’s settings."));
    settle();
    ASSERT_TRUE(view->alert()->box());
    model().setProblem(QStringLiteral("Another problem."));
    settle();
    // A second problem replaces the text of the alert that is already up; the alert must not keep
    // showing the first.
    EXPECT_EQ(view->alert()->box()->informativeText(), "Another problem.");
    // Clearing the problem in the model closes the alert without anyone pressing a button.
    model().setProblem(std::nullopt);
    settle();
    EXPECT_FALSE(view->alert()->box());
}

TEST_F(MainViewTest, AProblemLeftWhenTheWindowClosedIsShownAgainWithIt) {
    open();
    model().setProblem(QStringLiteral("Quorvel couldn’t read your Dock’s settings."));
    settle();
    ASSERT_TRUE(view->alert()->box());
    window->close();
    settle();
    // Closing the window is not an answer to the alert, unlike OK or Escape, so the problem stays
    // in the model.
    EXPECT_TRUE(model().problem());
    window->show();
    settle();
    // The pointer is asked for again after showing, since the alert may be a new object and the
    // earlier one gone.
    ASSERT_TRUE(view->alert()->box());
    EXPECT_TRUE(view->alert()->box()->isVisible());
}

}  // namespace
}  // namespace quorvel::test

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>

#include "app/model/UndoManager.h"
#include "app/views/DockPreview.h"
#include "app/windows/MainView.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "app/windows/SymbolPicker.h"
#include "base/Files.h"
#include "core/dock/DockTile.h"
#include "core/dock/PlistCoding.h"
#include "tests/support/PixelColours.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

// A notice as the model writes it.
const QString backedUp =
    QStringLiteral("Your Dock was backed up as “Dock backup 2026-12-18 at 09.41.07.plist”.");

// A Dock as a Mac wrote it, from the test data.
DockLayout macDock(const char* name) {
    return DockLayout(PlistCoding::domain(files::readBytes(
        std::filesystem::path(QUORVEL_TEST_DATA) / "dock" / name, "Cannot read a fixture")));
}

// Every tile of `layout` that has a file, as gone from this machine.
std::set<std::string> everyFileOf(const DockLayout& layout) {
    std::set<std::string> paths;
    for (const auto& section : {layout.apps(), layout.others()}) {
        for (const DockTile& tile : section) {
            if (tile.url) paths.insert(tile.url->path());
        }
    }
    return paths;
}

// A wheel turned by one notch at `point` of `window`, delivered as the window system does: to
// the widget under the pointer, and on to its parents while none takes it (an event sent by
// the program goes to its receiver alone).
void turnWheel(QWidget* window, QPoint point, QPoint angle) {
    QWidget* under = window->childAt(point);
    ASSERT_NE(under, nullptr);
    QWheelEvent wheel(under->mapFrom(window, QPointF(point)), window->mapToGlobal(QPointF(point)),
                      QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
}

class ProfileDetailViewTest : public WindowsFixture {
protected:
    // The profiles window with `id` selected.
    ProfileDetailView* open(const Uuid& id) {
        view = new MainView(model());
        window = showInWindow(view);
        model().setSelection(id);
        settle();
        return pane();
    }
    ProfileDetailView* pane() const { return view->detail(); }
    QLineEdit* field() const { return pane()->nameField(); }
    std::string nameOf(const Uuid& id) const { return model().library().profile(id)->name; }
    const AppModel& model() const { return *model_; }
    AppModel& model() { return *model_; }
    // Visible label texts of the pane.
    QStringList texts() const {
        QStringList shown;
        for (QLabel* label : pane()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(pane())) shown.append(label->text());
        }
        return shown;
    }
    void type(const QString& text) {
        field()->setFocus();
        field()->selectAll();
        field()->insert(text);
    }

    // The pane's buttons at its foot: "Duplicate", "Export…" and "Delete Profile".
    std::vector<QPushButton*> footButtons() const {
        std::vector<QPushButton*> found;
        for (const char* title : {"Duplicate", "Export…", "Delete Profile"}) {
            for (QPushButton* button : pane()->findChildren<QPushButton*>()) {
                if (button->accessibleName() == QString::fromUtf8(title)) found.push_back(button);
            }
        }
        return found;
    }
    DockPreview* preview() const { return pane()->findChild<DockPreview*>(); }

    QMainWindow* window = nullptr;
    MainView* view = nullptr;
};

TEST_F(ProfileDetailViewTest, ReturnCommitsTheCleanedName) {
    const Uuid id = addProfile("Work");
    open(id);
    EXPECT_EQ(field()->text(), "Work");
    field()->setFocus();
    field()->setText(" Work\nDesk ");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(nameOf(id), "Work Desk");
    EXPECT_EQ(field()->text(), "Work Desk");
    EXPECT_EQ(str(model().undoManager()->undoMenuItemTitle()), "Undo Rename");
}

TEST_F(ProfileDetailViewTest, NameCommitCases) {
    const Uuid work = addProfile("Work");
    addProfile("Home");
    struct Case {
        QString typed;
        std::string saved;
        QString field;
    } cases[] = {
        {"   ", "Work", "Work"},         // blank: the saved name comes back
        {"", "Work", "Work"},            // empty likewise
        {"Work", "Work", "Work"},        // unchanged: no rename
        {"Home", "Home 2", "Home 2"},    // taken: the library's unique name
        {"Home 2", "Home 2", "Home 2"},  // its own name again
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileDetailView::committedName(model(), work, c.typed), c.field)
            << str(c.typed);
        EXPECT_EQ(nameOf(work), c.saved) << str(c.typed);
    }
    EXPECT_EQ(ProfileDetailView::committedName(model(), Uuid::random(), "X"), std::nullopt);
}

TEST_F(ProfileDetailViewTest, LeavingABlankFieldPutsTheSavedNameBack) {
    const Uuid id = addProfile("Work");
    open(id);
    type("");
    view->list()->setFocus();
    EXPECT_FALSE(field()->hasFocus());
    EXPECT_EQ(field()->text(), "Work");
    EXPECT_EQ(nameOf(id), "Work");
    EXPECT_FALSE(model().undoManager()->canUndo());
}

TEST_F(ProfileDetailViewTest, ADuplicateNameGetsANumberAndTheFieldShowsIt) {
    addProfile("Home");
    const Uuid id = addProfile("Work");
    open(id);
    type("Home");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(nameOf(id), "Home 2");
    EXPECT_EQ(field()->text(), "Home 2");
}

TEST_F(ProfileDetailViewTest, SelectingAnotherProfileCommitsTheEditAndMakesAFreshPane) {
    const Uuid work = addProfile("Work");
    const Uuid home = addProfile("Home");
    open(work);
    ProfileDetailView* first = pane();
    type("Office");
    model().setSelection(home);
    settle();
    EXPECT_EQ(nameOf(work), "Office");
    ASSERT_TRUE(pane());
    EXPECT_NE(pane(), first);
    EXPECT_EQ(pane()->profileId(), home);
    EXPECT_EQ(field()->text(), "Home");
}

TEST_F(ProfileDetailViewTest, ClosingTheWindowCommitsTheEdit) {
    const Uuid work = addProfile("Work");
    open(work);
    type("Office");
    window->close();
    EXPECT_EQ(nameOf(work), "Office");
}

TEST_F(ProfileDetailViewTest, TheFieldFollowsAnUndoUnlessTheUserIsTyping) {
    const Uuid id = addProfile("Work");
    open(id);
    type("Office");
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_EQ(nameOf(id), "Office");

    view->list()->setFocus();
    model().undoManager()->undo();
    settle();
    EXPECT_EQ(nameOf(id), "Work");
    EXPECT_EQ(field()->text(), "Work");

    // While the field has focus, the user's text stays.
    model().undoManager()->redo();
    type("Typing");
    model().undoManager()->undo();
    settle();
    EXPECT_EQ(nameOf(id), "Work");
    EXPECT_EQ(field()->text(), "Typing");
}

TEST_F(ProfileDetailViewTest, TheSwitchButtonOrTheMarkThatTheDockShowsThisProfile) {
    const Uuid shown = addProfile("Shown", layoutOf({"Finder", "Mail"}));  // the fixture's Dock
    const Uuid other = addProfile("Other", layoutOf({"Safari"}));
    open(shown);
    EXPECT_TRUE(pane()->currentMark()->isVisibleTo(pane()));
    EXPECT_FALSE(pane()->switchButton()->isVisibleTo(pane()));
    EXPECT_TRUE(texts().contains("This is your Dock now"));

    model().setSelection(other);
    settle();
    QPushButton* button = pane()->switchButton();
    EXPECT_TRUE(button->isVisibleTo(pane()));
    EXPECT_EQ(button->text(), "Switch to This Profile");
    EXPECT_FALSE(texts().contains("This is your Dock now"));
    EXPECT_TRUE(button->isEnabled());

    model().setBusy(true);
    settle();
    EXPECT_FALSE(button->isEnabled());
    model().setBusy(false);
    settle();
    EXPECT_TRUE(button->isEnabled());

    button->click();
    settle();
    EXPECT_EQ(model().library().activeID, other);
    EXPECT_TRUE(pane()->currentMark()->isVisibleTo(pane()));
    EXPECT_FALSE(pane()->switchButton()->isVisibleTo(pane()));
    // The switch's notice shows at the top of the pane.
    ASSERT_TRUE(model().notice());
    EXPECT_TRUE(texts().contains(*model().notice()));
}

TEST_F(ProfileDetailViewTest, TilesNoLongerOnThisMacAreListed) {
    const Uuid clean = addProfile("Clean", layoutOf({"Finder"}));
    const Uuid gone = addProfile(
        "Gone", DockLayout::make({appTile("Finder"), appTile("OldApp")},
                                 {DockTile::folder("Projects", "/home/me/Projects", 1, 0, 1)}));
    locator_->missing = {"/Applications/OldApp.app", "/home/me/Projects"};
    open(clean);
    EXPECT_FALSE(texts().contains("Not on this Mac"));

    model().setSelection(gone);
    settle();
    EXPECT_TRUE(texts().contains("Not on this Mac"));
    std::vector<std::pair<QString, QString>> rows;
    for (QWidget* row : pane()->findChildren<QWidget*>("skippedTile")) {
        rows.emplace_back(row->accessibleName(), row->property("symbol").toString());
    }
    EXPECT_EQ(rows, (std::vector<std::pair<QString, QString>>{
                        {"OldApp", "questionmark.app.dashed"},
                        {"Projects", "folder.badge.questionmark"}}));
}

TEST_F(ProfileDetailViewTest, TheDockSectionShowsTheProfilesSettings) {
    DockLayout layout = layoutOf({"Finder", "Mail"});
    layout.values.edit()["tilesize"] = PlistValue::real(47.5);
    const Uuid id = addProfile("Work", layout);
    open(id);
    const QStringList shown = texts();
    for (const char* expected :
         {"Dock", "Apps and folders", "2", "Size", "48 points", "Magnification", "Off",
          "Position on screen", "Bottom", "Recent apps in the Dock", "Shown"}) {
        EXPECT_TRUE(shown.contains(expected)) << expected;
    }
}

// At the window's default size the buttons at the pane's foot show whole: on a short page, and on
// one far taller than the window (a notice, and a Dock whose every tile is gone from this
// machine), wherever that page is scrolled; the wheel over them scrolls the page.
TEST_F(ProfileDetailViewTest, TheFootButtonsShowWholeAtTheDefaultSizeHoweverLongThePage) {
    const DockLayout studio = macDock("mac-studio.bplist");
    const Uuid shortPage = addProfile("Studio Sessions", studio);
    const Uuid longPage = addProfile("Studio Sessions (old Mac)", studio);
    open(shortPage);
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall ? "a long page" : "a short page");
        if (tall) {
            locator_->missing = everyFileOf(studio);
            model().setNotice(backedUp);
            model().setSelection(longPage);
            settle();
        }
        QScrollBar* page = pane()->verticalScrollBar();
        if (tall) {
            ASSERT_GT(page->maximum(), 0) << "the page is taller than the pane";
        }
        const std::vector<QPushButton*> buttons = footButtons();
        ASSERT_EQ(buttons.size(), 3u);
        for (const int at : {page->minimum(), page->maximum() / 2, page->maximum()}) {
            page->setValue(at);
            settle();
            for (QPushButton* button : buttons) {
                EXPECT_TRUE(button->isVisible()) << str(button->text());
                EXPECT_EQ(button->visibleRegion(), QRegion(button->rect()))
                    << str(button->text()) << " cut with the page scrolled to " << at;
            }
        }
        if (tall) {
            turnWheel(window, buttons[2]->mapTo(window, buttons[2]->rect().center()), {0, 120});
            EXPECT_LT(page->value(), page->maximum());
        }
    }
}

// A preview wider than its room fades out at the edge where it goes on, and the ordinary wheel
// scrolls it sideways; a preview that fits has no fade and leaves the wheel to the page.
TEST_F(ProfileDetailViewTest, APreviewThatGoesOnFadesAtItsEdgeAndScrollsWithTheWheel) {
    const DockLayout studio = macDock("mac-studio.bplist");  // 21 apps and 5 others
    const DockLayout travel = macDock("mac-travel.bplist");  // 7 apps and 2 others
    const Uuid wide = addProfile("Studio Sessions", studio);
    const Uuid narrow = addProfile("Travel", travel);
    locator_->missing = everyFileOf(travel);  // a long page of tiles not on this Mac
    model().setNotice(backedUp);
    open(wide);

    // Whether the strip, just inside its visible end on that side, is drawn in the background
    // beside the preview: faded out, where it would otherwise show its tinted ground or a tile.
    auto fadedAt = [this](bool trailing) {
        DockPreview* shown = preview();
        const QRect room(shown->viewport()->mapTo(window, QPoint(0, 0)), shown->viewport()->size());
        const QRect strip(shown->widget()->mapTo(window, QPoint(0, 0)), shown->widget()->size());
        const QRect visible = room & strip;
        const QImage drawn = window->grab().toImage();
        const int y = visible.center().y();
        const int x = trailing ? visible.right() - 3 : visible.left() + 3;
        const int beside = trailing ? room.right() + 4 : room.left() - 4;
        return PixelColours::near(drawn.pixelColor(x, y), drawn.pixelColor(beside, y), 3);
    };

    QScrollBar* strip = preview()->horizontalScrollBar();
    ASSERT_GT(strip->maximum(), 0) << "23 tiles at 34 points are wider than the pane";
    EXPECT_TRUE(fadedAt(true)) << "the strip goes on to the right";
    EXPECT_FALSE(fadedAt(false)) << "nothing before the first tile";

    const QPoint overStrip = preview()->mapTo(window, preview()->rect().center());
    turnWheel(window, overStrip, {0, -120});
    EXPECT_GT(strip->value(), 0) << "a wheel turned down moves the strip on";
    EXPECT_EQ(pane()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(fadedAt(false)) << "the strip now goes on to the left too";
    for (int notch = 0; notch < 40; ++notch) turnWheel(window, overStrip, {0, -120});
    EXPECT_EQ(strip->value(), strip->maximum());
    EXPECT_FALSE(fadedAt(true)) << "the last tile shows whole";

    model().setSelection(narrow);
    settle();
    EXPECT_EQ(preview()->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(fadedAt(true));
    EXPECT_FALSE(fadedAt(false));
    QScrollBar* page = pane()->verticalScrollBar();
    ASSERT_GT(page->maximum(), 0);
    turnWheel(window, preview()->mapTo(window, preview()->rect().center()), {0, -120});
    EXPECT_GT(page->value(), 0) << "the wheel over a strip that fits scrolls the page";
}

TEST_F(ProfileDetailViewTest, TheSymbolPickerChangesTheSymbol) {
    const Uuid id = addProfile("Work");
    open(id);
    SymbolPicker* picker = pane()->symbolPicker();
    ASSERT_EQ(picker->count(), 12);
    EXPECT_EQ(picker->shownSymbol(), "dock.rectangle");
    const int house = picker->symbols().indexOf("house");
    ASSERT_GE(house, 0);
    picker->setCurrentIndex(house);
    emit picker->activated(house);
    EXPECT_EQ(model().library().profile(id)->symbol, "house");
    EXPECT_FALSE(model().undoManager()->canUndo());
}

TEST_F(ProfileDetailViewTest, ADeletedProfileLeavesThePaneEmptyAndItsEditUnsaved) {
    const Uuid id = addProfile("Work");
    addProfile("Home");
    open(id);
    ProfileDetailView pane(model(), id);
    pane.nameField()->setText("Edited");
    model().deleteProfiles({id});
    pane.refresh();
    EXPECT_FALSE(pane.showsProfile());
    pane.commitName();
    EXPECT_EQ(pane.nameField()->text(), "Edited");
    EXPECT_EQ(names(), (std::vector<std::string>{"Home"}));
}

}  // namespace
}  // namespace quorvel::test

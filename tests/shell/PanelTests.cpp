// The tray's menu panel, offscreen, over a model with memory preferences.
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "app/panel/MenuPanel.h"
#include "app/panel/PanelProfileRows.h"
#include "app/panel/PanelWarmUp.h"
#include "app/panel/PanelWindow.h"
#include "app/panel/TrayBadge.h"
#include "app/views/BusySpinner.h"
#include "app/views/OneLineLabel.h"
#include "app/views/PanelButton.h"
#include "app/views/PillButton.h"
#include "core/switching/DockBackup.h"
#include "tests/shell/ShellTestSupport.h"

namespace quorvel::test {
namespace {

// Holds the panel's window and records what its buttons ask for. A test sets up profiles and the
// Dock, calls showPanel(), acts on the widgets, and calls settle() before it reads what the panel
// shows.
class ShellPanel : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // The actions are filled in before a window exists, because showPanel() hands them to the
        // window's constructor.
        actions_.openWindow = [this](const QString& id) { opened_.append(id); };
        actions_.quit = [this] { ++quits_; };
    }
    void TearDown() override {
        // The window follows the model, so it goes before the base fixture cleans up.
        window_.reset();
        ModelFixture::TearDown();
    }

    // The panel in its window, shown as after a click on the tray icon.
    MenuPanel& showPanel() {
        // Each call makes a new window in place of the last one. Tests about a second opening
        // therefore call showAt() on the window they have.
        window_ = std::make_unique<PanelWindow>(model(), actions_);
        // A tray icon of 22 by 22 pixels at the top of the screen, from which the panel works out
        // its place.
        window_->showAt(QRect(700, 0, 22, 22));
        QCoreApplication::processEvents();
        return window_->panel();
    }
    // Lets the panel follow the model's latest changes.
    void settle() { QCoreApplication::processEvents(); }

    // Null when no button has this name, which the test of the rows toggle uses to show that a
    // title is gone.
    PanelButton* button(const QString& name) { return findNamed<PanelButton>(panel(), name); }
    // Needs a window, so everything that goes through it works only once showPanel() has run or a
    // test has made the window itself.
    MenuPanel* panel() { return &window_->panel(); }
    // Searches only the rows that exist as widgets. In a long library a profile out of sight has
    // none, so null doesn't mean that the profile is missing.
    PanelButton* row(const QString& name) {
        for (PanelButton* row : panel()->rows()) {
            if (row->accessibleName() == name) return row;
        }
        return nullptr;
    }
    // The mark must be both present and shown, as a hidden one may stay in the row.
    static bool hasCheckMark(PanelButton* row) {
        QWidget* check = findNamed(row, QStringLiteral("Current"));
        return check && shownWithin(check, row);
    }
    // A missing or hidden label gives "<hidden>", so that it can't be mistaken for one shown with
    // an empty text.
    QString labelText(const char* objectName) {
        auto* label = panel()->findChild<QLabel*>(QString::fromLatin1(objectName));
        return label && shownWithin(label, panel()) ? label->text() : QStringLiteral("<hidden>");
    }
    // A null button fails the test here and leaves only this helper; the test itself goes on.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    MenuPanel::Actions actions_;
    // Holds the windows asked for through the panel's actions. Those the model opens are recorded
    // in opener_ instead.
    QStringList opened_;
    int quits_ = 0;
    std::unique_ptr<PanelWindow> window_;
};

TEST_F(ShellPanel, EmptyLibraryShowsItsTextAndEveryButtonStaysUsable) {
    MenuPanel& panel = showPanel();
    EXPECT_TRUE(panel.rows().empty());
    bool found = false;
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->text() ==
            QStringLiteral("No profiles yet. Save your Dock as it is now to make the first one.")) {
            // The text alone is not enough: the label must also be visible within the panel.
            found = shownWithin(label, &panel);
            EXPECT_TRUE(label->wordWrap());
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock doesn’t match a saved profile.");
    for (const char* title :
         {"Save Current Dock as Profile…", "Manage Profiles…", "Show Rows Above the Dock",
          "Settings…", "Quorvel Help", "Quit Quorvel"}) {
        PanelButton* control = button(QString::fromUtf8(title));
        ASSERT_NE(control, nullptr) << title;
        EXPECT_TRUE(control->isEnabled()) << title;
    }
}

// While another program is still writing the library, the panel says so and shows no empty list
// as the user's.
TEST_F(ShellPanel, ALibraryStillBeingWrittenIsNotShownAsAnEmptyList) {
    std::filesystem::create_directories(dataFolder());
    // The text breaks off inside the first profile's id, as a reader finds it while another
    // program is halfway through its write.
    std::ofstream(libraryPath(), std::ios::binary) << R"({"version":1,"profiles":[{"id":"E6)";
    AppModel& m = makeModel();
    m.loadInBackground();
    // The checks below mean something only while the load is still waiting for the rest of the
    // file.
    ASSERT_TRUE(m.loading());
    MenuPanel& panel = showPanel();
    // Judges the first label that begins with the given words; false when no label does.
    const auto shown = [&](const char* start) {
        for (QLabel* label : panel.findChildren<QLabel*>()) {
            if (label->text().startsWith(QString::fromUtf8(start))) {
                return shownWithin(label, &panel);
            }
        }
        return false;
    };
    EXPECT_FALSE(shown("No profiles yet"));
    EXPECT_TRUE(shown("Another program is writing your profiles file"));
}

TEST_F(ShellPanel, IsThreeHundredPointsWide) {
    addProfile("A profile with a name long enough to need more than the panel's whole width",
               layoutOf({"Notes"}));
    MenuPanel& panel = showPanel();
    // The panel and its window are equally wide, so the window adds no margin of its own.
    EXPECT_EQ(panel.width(), 300);
    EXPECT_EQ(window_->width(), 300);
    // The long name stays on one line, cut rather than wrapped.
    auto* name = panel.rows().front()->findChild<OneLineLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_LE(name->geometry().right(), panel.width());
    // The ellipsis shows that the name was really cut, so the test did use a name too long for the
    // row.
    EXPECT_TRUE(name->shownText().endsWith(QStringLiteral("…")));
}

TEST_F(ShellPanel, MatchingProfileHasTheCheckMarkAndClickingItDoesNotSwitch) {
    // The fixture's Dock holds Finder and Mail, so "Work" matches from the start and "Play" does
    // not.
    const Uuid work = addProfile("Work", layoutOf({"Finder", "Mail"}));
    addProfile("Play", layoutOf({"Finder", "Games"}));
    showPanel();
    ASSERT_EQ(panel()->rows().size(), 2u);
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Work"))));
    EXPECT_FALSE(hasCheckMark(row(QStringLiteral("Play"))));
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock now: Work");
    EXPECT_EQ(str(row(QStringLiteral("Work"))->toolTip()), "This is your Dock now");
    EXPECT_EQ(str(row(QStringLiteral("Play"))->toolTip()), "Switch the Dock to “Play”");

    click(row(QStringLiteral("Work")));
    settle();
    // A switch would restart the Dock, leave a notice and set the active profile. None of the
    // three may happen for the row that already matches.
    EXPECT_EQ(preferences_->memory.restarts(), 0);
    EXPECT_FALSE(model().notice().has_value());
    EXPECT_FALSE(model().library().activeID.has_value());

    click(row(QStringLiteral("Play")));
    settle();
    // Exactly one restart in all, which also shows that the earlier click on "Work" added none.
    EXPECT_EQ(preferences_->memory.restarts(), 1);
    EXPECT_EQ(str(labelText("message")),
              "Switched to “Play”. Your Dock from before was backed "
              "up first; Restore Original Dock brings it back.");
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Play"))));
    EXPECT_FALSE(hasCheckMark(row(QStringLiteral("Work"))));
    EXPECT_NE(model().library().activeID, work);
}

TEST_F(ShellPanel, TheCheckMarkFollowsTheDockChangedOutsideBetweenOpenings) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    addProfile("Play", layoutOf({"Finder", "Games"}));
    addProfile("Travel", layoutOf({"Finder", "Maps", "Mail"}));
    struct Case {
        std::vector<std::string> dock;
        const char* checked;  // none: no row has the mark
    };
    // Starting from "Work", the mark has to move to "Play", then to "Travel", then vanish, then
    // come back to "Work". A mark kept from the opening before would fail at the next step.
    const Case cases[] = {{{"Finder", "Games"}, "Play"},
                          {{"Finder", "Maps", "Mail"}, "Travel"},
                          {{"Notes"}, nullptr},
                          {{"Finder", "Mail"}, "Work"}};
    showPanel();
    for (const Case& step : cases) {
        // The Dock changes while the panel is closed, so the new mark can only come from what the
        // next opening reads.
        window_->dismiss();
        setDock(step.dock);
        window_->showAt(QRect(700, 0, 22, 22));
        settle();
        for (const char* name : {"Work", "Play", "Travel"}) {
            PanelButton* shown = row(QString::fromUtf8(name));
            ASSERT_NE(shown, nullptr) << name;
            // The view compares the characters, not the pointers, and a null entry is ruled out
            // first.
            const bool wanted = step.checked && std::string_view(step.checked) == name;
            EXPECT_EQ(hasCheckMark(shown), wanted) << name << " with " << step.dock.size();
            EXPECT_EQ(str(shown->toolTip()), wanted
                                                 ? "This is your Dock now"
                                                 : "Switch the Dock to “" + std::string(name) + "”")
                << name;
        }
    }
}

TEST_F(ShellPanel, WhileBusyOnlyTheRowsAndRestoreAreDisabled) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    const Uuid play = addProfile("Play", layoutOf({"Games"}));
    // Makes "Play" the profile last switched to without a real switch, so that no restart is
    // counted.
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = play; });
    setDock({"Notes"});
    showPanel();
    // Set after the panel is shown, because an opening reads the backups again and would replace
    // this list.
    model().setBackups(
        {DockBackup{backupsFolder() / "Original Dock.plist", DockBackup::Kind::original, {}}});
    // Only the busy state is set and no switch runs, so it lasts until the test ends it.
    model().setBusy(true);
    settle();

    auto* spinner = panel()->findChild<BusySpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(shownWithin(spinner, panel()));
    for (PanelButton* row : panel()->rows()) EXPECT_FALSE(row->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Restore Original Dock…"))->isEnabled());
    // The live Dock matches no profile, so the offer to update "Play" shows, and stays usable.
    auto* update = findNamed<PillButton>(panel(), QStringLiteral("Update “Play”"));
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->isEnabled());
    for (const char* title :
         {"Save Current Dock as Profile…", "Manage Profiles…", "Show Rows Above the Dock",
          "Settings…", "Quorvel Help", "Quit Quorvel"}) {
        EXPECT_TRUE(button(QString::fromUtf8(title))->isEnabled()) << title;
    }

    // A click on a disabled row does nothing.
    click(row(QStringLiteral("Play")));
    // The count would be 1 if the click had reached the model.
    EXPECT_EQ(preferences_->memory.restarts(), 0);

    model().setBusy(false);
    settle();
    // The same spinner is looked at again: it must no longer be shown once the work is over.
    EXPECT_FALSE(shownWithin(spinner, panel()));
    for (PanelButton* row : panel()->rows()) EXPECT_TRUE(row->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Restore Original Dock…"))->isEnabled());
}

TEST_F(ShellPanel, RestoreNeedsAnOriginalBackup) {
    showPanel();
    PanelButton* restore = button(QStringLiteral("Restore Original Dock…"));
    EXPECT_FALSE(restore->isEnabled());
    // A backup made by hand is not enough; the button waits for one of the original kind.
    model().setBackups(
        {DockBackup{backupsFolder() / "Dock backup.plist", DockBackup::Kind::manual, {}}});
    settle();
    EXPECT_FALSE(restore->isEnabled());
    model().setBackups(
        {DockBackup{backupsFolder() / "Original Dock.plist", DockBackup::Kind::original, {}}});
    settle();
    EXPECT_TRUE(restore->isEnabled());
}

TEST_F(ShellPanel, AProblemShowsInRedInsteadOfTheNotice) {
    showPanel();
    EXPECT_EQ(str(labelText("message")), "<hidden>");
    // The notice is set first and the problem over it, so that both are present at once in the
    // model.
    model().setNotice(QStringLiteral("Switched to “Work”."));
    settle();
    EXPECT_EQ(str(labelText("message")), "Switched to “Work”.");
    model().setProblem(QStringLiteral("The Dock didn’t restart."));
    settle();
    // The same label serves both, so the problem takes the notice's place instead of adding a
    // line.
    auto* message = panel()->findChild<QLabel*>(QStringLiteral("message"));
    EXPECT_EQ(str(message->text()), "The Dock didn’t restart.");
    const QColor colour = message->palette().color(QPalette::WindowText);
    // Bounds rather than one exact shade: red above 150 and green below 100 hold for any clear
    // red.
    EXPECT_GT(colour.red(), 150);
    EXPECT_LT(colour.green(), 100);
    // The notice comes back when the problem is cleared, so the problem only covered it.
    model().setProblem(std::nullopt);
    settle();
    EXPECT_EQ(str(labelText("message")), "Switched to “Work”.");
}

TEST_F(ShellPanel, NamesAndMessagesShowExactlyAsTheyAre) {
    // Holds both things Qt may interpret: tags, which a label can draw as rich text, and an
    // ampersand, which a button can take for a shortcut mark.
    const std::string name = "<b>X</b> & Co";
    const QString shown = QString::fromStdString(name);
    const Uuid id = addProfile(name, layoutOf({"Finder", "Mail"}));
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = id; });
    // In a button's text "&O" would make Alt+O a shortcut and hide the ampersand, so this name
    // tests that case directly.
    addProfile("&Other", layoutOf({"Notes"}));
    model().setProblem(QStringLiteral("<i>never</i> rich"));
    showPanel();

    PanelButton* matching = row(shown);
    ASSERT_NE(matching, nullptr);
    EXPECT_EQ(matching->findChild<OneLineLabel*>()->shownText(), shown);
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock now: <b>X</b> & Co");
    EXPECT_EQ(str(labelText("message")), "<i>never</i> rich");
    // No "&" became a keyboard shortcut.
    EXPECT_TRUE(row(QStringLiteral("&Other"))->shortcut().isEmpty());
    EXPECT_EQ(row(QStringLiteral("&Other"))->findChild<OneLineLabel*>()->shownText(),
              QStringLiteral("&Other"));
    // The tool tip shows the name as it is even though it looks like markup.
    const QString tip = row(QStringLiteral("&Other"))->toolTip();
    EXPECT_EQ(str(tip), "Switch the Dock to “&Other”");
    for (QLabel* label : panel()->findChildren<QLabel*>()) {
        // Every label is checked, since one left on automatic detection would be enough to draw a
        // name as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << str(label->text());
    }

    // Now the Dock drifts from it: the offer names it as it is too.
    setDock({"Notes", "Mail"});
    // The panel stays open here: the model reads the Dock again and the panel has to follow.
    model().refreshFromSystem();
    settle();
    EXPECT_EQ(str(labelText("offer")), "Your Dock changed since you switched to “<b>X</b> & Co”.");
    auto* update = findNamed<PillButton>(panel(), QStringLiteral("Update “<b>X</b> & Co”"));
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->shortcut().isEmpty());
}

TEST_F(ShellPanel, TheOfferUpdatesTheProfileLastSwitchedTo) {
    const Uuid work = addProfile("Work", layoutOf({"Finder", "Mail"}));
    showPanel();
    // No offer while the Dock still matches a profile, and none before any profile is active.
    EXPECT_EQ(str(labelText("offer")), "<hidden>");
    click(row(QStringLiteral("Work")));  // the matching row: nothing happens
    // The click on a matching row set no active profile, so it is set here; the offer needs one to
    // name.
    model().editLibrary([&](ProfileLibrary& library) { library.activeID = work; });
    setDock({"Finder", "Mail", "Notes"});
    window_->hide();
    // An empty rectangle stands for an icon whose place is not known; the panel must open all the
    // same.
    window_->showAt(QRect());  // showing again reads the Dock again
    settle();
    EXPECT_EQ(str(labelText("offer")), "Your Dock changed since you switched to “Work”.");
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock doesn’t match a saved profile.");
    EXPECT_FALSE(hasCheckMark(row(QStringLiteral("Work"))));

    click(findNamed<PillButton>(panel(), QStringLiteral("Update “Work”")));
    settle();
    // The live Dock went into the existing profile, found by the id it had before. The Dock then
    // matches it again, so the offer goes and the mark returns.
    EXPECT_EQ(model().library().profile(work)->layout, layoutOf({"Finder", "Mail", "Notes"}));
    EXPECT_EQ(str(labelText("offer")), "<hidden>");
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Work"))));
}

TEST_F(ShellPanel, AnUnreadableDockMatchesNothingAndIsNoProblem) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    // Set before the opening, so the panel's very first read of the Dock fails.
    preferences_->failReads = true;
    showPanel();
    EXPECT_FALSE(model().current().has_value());
    EXPECT_FALSE(model().problem().has_value());
    // The same line as for a Dock that was read but matches nothing: the failure gets no message
    // of its own.
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock doesn’t match a saved profile.");
    EXPECT_FALSE(hasCheckMark(row(QStringLiteral("Work"))));
}

TEST_F(ShellPanel, TheRowsToggleFollowsAndStoresTheSetting) {
    showPanel();
    click(button(QStringLiteral("Show Rows Above the Dock")));
    EXPECT_TRUE(model().settings().bars.showRows);
    // Loading the settings afresh shows that the change was stored, not just kept by the model.
    EXPECT_TRUE(AppSettings::load().bars.showRows);
    // The panel takes up the new title on a later turn, so the button is looked for only after the
    // events have run.
    settle();
    ASSERT_NE(button(QStringLiteral("Hide Rows Above the Dock")), nullptr);
    EXPECT_EQ(button(QStringLiteral("Show Rows Above the Dock")), nullptr);
    // Unlike the buttons that open a window, the toggle leaves the panel open.
    EXPECT_TRUE(window_->isVisible());
    click(button(QStringLiteral("Hide Rows Above the Dock")));
    EXPECT_FALSE(AppSettings::load().bars.showRows);
}

TEST_F(ShellPanel, ButtonsOpenTheirWindowsAndCloseThePanel) {
    struct Case {
        const char* title;
        const char* window;
    };
    for (const Case& c : {Case{"Manage Profiles…", "main"}, Case{"Settings…", "settings"},
                          Case{"Quorvel Help", "help"}}) {
        // Emptied for each button, so that the comparison below sees the ids of this click alone.
        opened_.clear();
        // The click before closed the panel, so each round shows a new one.
        showPanel();
        click(button(QString::fromUtf8(c.title)));
        EXPECT_EQ(opened_, QStringList{QString::fromLatin1(c.window)}) << c.title;
        EXPECT_FALSE(window_->isVisible()) << c.title;
    }
    showPanel();
    click(button(QStringLiteral("Quit Quorvel")));
    EXPECT_EQ(quits_, 1);

    // Saving the Dock opens the profiles window through the model.
    showPanel();
    click(button(QStringLiteral("Save Current Dock as Profile…")));
    EXPECT_EQ(model().library().count(), 1u);
    // The request came through the model's opener and not through the panel's actions, yet the
    // panel closes as well.
    EXPECT_EQ(opener_->opened, QStringList{QStringLiteral("main")});
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(ShellPanel, RestoringAsksFirst) {
    showPanel();
    // A first switch makes the original backup.
    const Uuid play = addProfile("Play", layoutOf({"Games"}));
    // Without this switch there would be no original backup and the restore button would stay
    // disabled.
    model().switchTo(play);
    settle();
    PanelButton* restore = button(QStringLiteral("Restore Original Dock…"));
    ASSERT_TRUE(restore->isEnabled());
    // The question is answered with no, so the click must end at the question.
    confirmer_->answer = false;
    click(restore);
    ASSERT_EQ(confirmer_->asked.size(), 1u);
    EXPECT_EQ(str(confirmer_->asked[0].title), "Restore your original Dock?");
    // The one restart is the switch's own. A restore carried out in spite of the answer would make
    // it two.
    EXPECT_EQ(preferences_->memory.restarts(), 1);
}

TEST_F(ShellPanel, ShowingThePanelReadsTheDockAndTheBackupsAgain) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    showPanel();
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Work"))));
    window_->hide();
    setDock({"Notes"});
    std::filesystem::create_directories(backupsFolder());
    // Written straight to the disk behind the model's back, so only a fresh look into the folder
    // can find it. The stub text is enough, as nothing is restored from it.
    std::ofstream(backupsFolder() / "Original Dock.plist") << "<plist/>";
    window_->showAt(QRect());
    settle();
    // Checked on the model as well as on the rows, so a stale Dock can't hide behind a panel that
    // was merely redrawn.
    EXPECT_EQ(model().current(), layoutOf({"Notes"}));
    EXPECT_TRUE(model().hasOriginalBackup());
    EXPECT_FALSE(hasCheckMark(row(QStringLiteral("Work"))));
    EXPECT_TRUE(button(QStringLiteral("Restore Original Dock…"))->isEnabled());
}

TEST_F(ShellPanel, OpeningReadsTheDockOnceAndMatchesItOnce) {
    // "Play" is looked at first and needs a file checked before it can be ruled out: "Games",
    // the one tile the Dock lacks, is there, so Play cannot shrink to the Dock. A second match
    // would check it again.
    addProfile("Play", layoutOf({"Finder", "Mail", "Games"}));
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    showPanel();
    window_->hide();
    // The counters are cleared after the first opening, so they hold the reads and file checks of
    // the second alone.
    preferences_->reads = 0;
    locator_->existenceChecks = 0;
    window_->showAt(QRect(700, 0, 22, 22));
    settle();
    EXPECT_EQ(preferences_->reads, 1);
    EXPECT_EQ(locator_->existenceChecks, 1);
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Work"))));
}

TEST_F(ShellPanel, AnOpenPanelThatShowsNoChangeLaysItselfOutNoMore) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    // Wrapped text gets its height from its width, so a layout may be asked for again after each
    // pass; that is what this test watches.
    model().setNotice(
        QStringLiteral("A notice long enough to wrap onto a second line of the "
                       "panel, and then onto a third one as well."));
    showPanel();
    settle();
    struct LayoutRequests : QObject {
        int count = 0;
        // Counts the requests and returns false, so that each still reaches the window and the
        // layout runs as usual.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest) ++count;
            return false;
        }
    } requests;
    window_->installEventFilter(&requests);
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window_->removeEventFilter(&requests);
    // Two are allowed for work left over from the opening. A layout that kept setting itself off
    // would reach far more within the second.
    EXPECT_LE(requests.count, 2);
    EXPECT_TRUE(window_->isVisible());
}

// A message that comes while the panel of a long library is open takes its room from the rows:
// the panel's last buttons stay on the screen.
TEST_F(ShellPanel, AMessageWhileOpenKeepsALongPanelWithinTheScreen) {
    ProfileLibrary library = oneAppProfiles(400);
    model().setLibrary(library);
    // Made by hand instead of through showPanel(), which runs events before it returns; the size
    // is needed as it is before any event.
    window_ = std::make_unique<PanelWindow>(model(), actions_);
    window_->showAt(QRect(700, 0, 22, 22));
    // Placed at the height it keeps: a window resized once it shows is drawn twice.
    const QSize placed = window_->size();
    settle();
    EXPECT_EQ(window_->size(), placed);
    const QRect room = window_->screen()->availableGeometry();
    ASSERT_TRUE(room.contains(window_->geometry()));
    // Kept to show below that the message's room was taken from the rows and not gained by a
    // taller window.
    const int rowsHeight = window_->panel().profileRows().height();

    model().setProblem(
        QStringLiteral("The Dock didn’t restart. Quorvel put your Dock back as it "
                       "was before the switch, so nothing was lost."));
    settle();
    EXPECT_TRUE(room.contains(window_->geometry()))
        << window_->geometry().y() << " + " << window_->height() << " in " << room.height();
    EXPECT_LT(window_->panel().profileRows().height(), rowsHeight);
    // The last button is the first to leave the screen when the panel grows too tall, so seeing it
    // means that the rest fits too.
    EXPECT_TRUE(shownWithin(button(QStringLiteral("Quit Quorvel")), panel()));
}

// Rows added while the panel was closed: the next opening places it at the height it keeps.
TEST_F(ShellPanel, RowsAddedWhileClosedArePlacedAtTheHeightTheyKeep) {
    for (int i = 0; i < 3; ++i) addProfile("P" + std::to_string(i), layoutOf({"Notes"}));
    showPanel();
    window_->dismiss();
    // Grows the list from three rows to nine. A window placed with the height of its last opening
    // would have to be resized after it shows.
    for (int i = 3; i < 9; ++i) addProfile("P" + std::to_string(i), layoutOf({"Notes"}));
    window_->showAt(QRect(700, 0, 22, 22));
    const QSize placed = window_->size();
    // Two rounds, so that a resize which the first one only posts is caught as well.
    settle();
    settle();
    EXPECT_EQ(window_->size(), placed);
}

TEST_F(ShellPanel, ALibraryTallerThanTheScreenScrollsAndMakesOnlyTheRowsInSight) {
    ProfileLibrary library = oneAppProfiles(4000);
    // The one profile that matches the Dock is put at the very end, so the search has to get
    // through the 4000 before it.
    library.profiles.emplace_back(Uuid::random(), "Last", "briefcase", layoutOf({"Finder", "Mail"}),
                                  700000000.0);  // the Dock
    model().setLibrary(library);
    MenuPanel& panel = showPanel();
    // The window is held to the screen's height and the rows scroll inside it.
    EXPECT_LE(window_->height(), window_->screen()->availableGeometry().height());
    // The list holds 4001 profiles; fewer than 100 rows shows that widgets are made for the part
    // in sight only.
    EXPECT_LT(panel.rows().size(), 100u);
    // Matched over several turns, so as not to hold up the opening.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return labelText("currentDock") == "Your Dock now: Last"; }, 20000));
    // Repeats the comparison after the wait so that a failure prints the text found.
    EXPECT_EQ(str(labelText("currentDock")), "Your Dock now: Last");

    // Scrolled to the end, the last rows are made and act as any other.
    QScrollBar* scroll = panel.profileRows().verticalScrollBar();
    scroll->setValue(scroll->maximum());
    settle();
    EXPECT_LT(panel.rows().size(), 100u);
    PanelButton* last = row(QStringLiteral("Last"));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(hasCheckMark(last));
    const QRect sight = panel.profileRows().viewport()->rect();
    // The row's geometry is in its parent's coordinates, which move as the list scrolls.
    // Translated into the viewport's, the whole row must lie in sight.
    EXPECT_TRUE(sight.contains(last->geometry().translated(
        last->parentWidget()->mapTo(panel.profileRows().viewport(), QPoint(0, 0)))));
    // The names count from 0, so this is the last of the 4000 and stands just above "Last", in
    // sight at the end of the list.
    click(row(QStringLiteral("Profile 3999")));
    settle();
    EXPECT_EQ(preferences_->memory.restarts(), 1);
    EXPECT_EQ(model().library().activeID, model().library().profiles[3999].id);
}

TEST_F(ShellPanel, TheScrollBarIsAThinThumbThatClicksAndDragsWhereItIsDrawn) {
    model().setLibrary(oneAppProfiles(300));
    MenuPanel& panel = showPanel();
    QScrollBar* scroll = panel.profileRows().verticalScrollBar();
    ASSERT_TRUE(shownWithin(scroll, &panel));
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_LT(scroll->width(), 14);
    QStyleOptionSlider bar;
    bar.initFrom(scroll);
    // Asks the style where the thumb is for the bar's present values. The option is filled in by
    // hand because the scroll bar's own way to fill it is protected, and it is filled anew on each
    // call since the thumb moves.
    auto thumb = [&] {
        bar.rect = scroll->rect();
        bar.orientation = Qt::Vertical;
        bar.minimum = scroll->minimum();
        bar.maximum = scroll->maximum();
        bar.sliderPosition = scroll->sliderPosition();
        bar.pageStep = scroll->pageStep();
        return scroll->style()->subControlRect(QStyle::CC_ScrollBar, &bar,
                                               QStyle::SC_ScrollBarSlider, scroll);
    };
    // No arrow buttons: the thumb runs from the bar's very top to its very bottom, and is as
    // long as the share of the rows in sight, but never too short to catch.
    const QRect atTop = thumb();
    EXPECT_EQ(atTop.top(), 0);
    EXPECT_GE(atTop.height(), 24);
    // With 300 rows only a small share is in sight, so the thumb must stay well under half of the
    // bar.
    EXPECT_LT(atTop.height(), scroll->height() / 2);
    const QImage drawn = scroll->grab().toImage();
    // The grabbed image is in device pixels and the rectangle in logical ones: at a ratio of 2, a
    // point at (5, 12) is read at (10, 24).
    const QPoint middle = atTop.center() * drawn.devicePixelRatio();
    const QPoint below(middle.x(), (atTop.bottom() + 20) * drawn.devicePixelRatio());
    // Twenty pixels below the thumb lies the bare track. Its colour must differ, or the thumb is
    // not drawn where the style says it is.
    EXPECT_NE(drawn.pixel(middle), drawn.pixel(below));

    // A click below the thumb pages down; a drag of the thumb to the bottom shows the last rows.
    QTest::mouseClick(scroll, Qt::LeftButton, {},
                      QPoint(scroll->width() / 2, scroll->height() - 2));
    // The bar was at 0, so one page down lands exactly on the page step.
    EXPECT_EQ(scroll->value(), scroll->pageStep());
    const QRect paged = thumb();
    QTest::mousePress(scroll, Qt::LeftButton, {}, paged.center());
    // Made by hand so that the move states the left button as held. It ends 50 pixels past the
    // bar, where the value must stop at its maximum.
    QMouseEvent drag(QEvent::MouseMove, QPointF(paged.center().x(), scroll->height() + 50),
                     scroll->mapToGlobal(QPointF(paged.center().x(), scroll->height() + 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scroll, &drag);
    QTest::mouseRelease(scroll, Qt::LeftButton, {},
                        QPoint(paged.center().x(), scroll->height() - 1));
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // At the maximum the thumb touches the bar's last pixel, as it touched the first one at the
    // start.
    EXPECT_EQ(thumb().bottom(), scroll->height() - 1);
    settle();
    EXPECT_NE(row(QStringLiteral("Profile 299")), nullptr);
}

TEST_F(ShellPanel, AnOpeningNamesTheLastMatchUntilALongSearchFindsTheNewOne) {
    // Thousands of profiles of the Dock's size, each with an app the Dock lacks, so that each
    // takes a file check; the two that matter come last.
    for (int i = 0; i < 3000; ++i) {
        // Since 10007 is prime, the product's remainder is different for each i below it: 1 gives
        // 7919, 2 gives 15838 - 10007 = 5831. So each profile has an app of its own, in scattered
        // order.
        addProfile("Profile " + std::to_string(i + 1),
                   layoutOf({"Finder", "Äpp " + std::to_string(i * 7919 % 10007)}));
    }
    addProfile("Home", layoutOf({"Finder", "Mail"}));  // the fixture's Dock
    addProfile("Away", layoutOf({"Finder", "Notes"}));
    showPanel();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return labelText("currentDock") == "Your Dock now: Home"; }, 20000));
    // The second half needs "Home" as the name shown last, so the test stops here without it.
    ASSERT_EQ(str(labelText("currentDock")), "Your Dock now: Home");

    // Opened again over another Dock, the line never claims that nothing matches on the way.
    window_->hide();
    setDock(layoutOf({"Finder", "Notes"}));
    window_->showAt(QRect(700, 0, 22, 22));
    // Collects every text the line shows while the search runs, each once.
    std::set<std::string> shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Noted at every poll and before the result is tested, so the final text is in the set
            // too.
            shown.insert(str(labelText("currentDock")));
            return labelText("currentDock") == "Your Dock now: Away";
        },
        20000));
    // The sets must be equal: the line that nothing matches may not appear, and the old name must
    // have been seen before the new one was found.
    EXPECT_EQ(shown, (std::set<std::string>{"Your Dock now: Home", "Your Dock now: Away"}));
}

TEST_F(ShellPanel, TheNextOpeningIsPreparedOnIdleTurnsAfterAChange) {
    addProfile("Work", layoutOf({"Finder", "Mail"}));
    // The model knows the Dock before the warm-up starts, so the prepared panel can mark "Work".
    model().refreshFromSystem();
    QElapsedTimer sinceChange;
    PanelWarmUp warmUp(
        model(),
        [this]() -> PanelWindow& {
            // The window is made on the first request only, so a null window_ shows that the
            // warm-up has not begun its work. It is the fixture's own window, which lets the
            // helpers look into it afterwards.
            if (!window_) window_ = std::make_unique<PanelWindow>(model(), actions_);
            return *window_;
        },
        [] { return true; });
    // Started just before the change, so the 20 ms below cover the turns that follow it at once.
    sinceChange.start();
    addProfile("Play", layoutOf({"Games"}));
    // Nothing on the change itself, nor on the turns at once after it, where the windows show
    // it: the work waits for them.
    EXPECT_TRUE(warmUp.pending());
    while (sinceChange.elapsed() < 20) QCoreApplication::processEvents();
    EXPECT_EQ(window_, nullptr);
    QElapsedTimer waited;
    waited.start();
    while (warmUp.pending() && waited.elapsed() < 5000) QCoreApplication::processEvents();
    // The loop above also ends after five seconds, so this tells finished work from a timeout.
    ASSERT_FALSE(warmUp.pending());
    ASSERT_NE(window_, nullptr);
    // Preparing must not show anything: the rows and marks are ready in a window that is still
    // hidden.
    EXPECT_FALSE(window_->isVisible());
    ASSERT_EQ(panel()->rows().size(), 2u);
    EXPECT_TRUE(hasCheckMark(row(QStringLiteral("Work"))));
    // Every profile's signature is kept: nothing is left to work out.
    EXPECT_TRUE(model().keepSignatures(std::chrono::steady_clock::now()));
}

TEST(ShellPanelPlacement, SitsBelowATopIconAndAboveABottomOneWithinTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const QSize size(300, 400);
    // The icon's centre is at x 1266, so a centred panel would start at 1116 and end past the
    // screen's 1280; it is moved left to 1280 - 300 = 980. Its top is 4 pixels below the icon: 22
    // + 4 = 26.
    EXPECT_EQ(PanelWindow::placement(QRect(1256, 0, 22, 22), size, screen), QPoint(980, 26));
    // There is no room below this icon, so the panel goes above it: 778 - 4 - 400 = 374. Centred
    // on x 610 it starts at 610 - 150 = 460, which needs no shift.
    EXPECT_EQ(PanelWindow::placement(QRect(600, 778, 22, 22), size, screen), QPoint(460, 374));
    // Centred on x 10 the panel would start at -140, so it is held at the left edge.
    EXPECT_EQ(PanelWindow::placement(QRect(0, 0, 22, 22), size, screen), QPoint(0, 26));
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

TEST(TrayBadgeTest, DrawsTheLabelOnTheIconAndGivesThePlainIconBack) {
    shellApplication();
    QSystemTrayIcon tray;
    QPixmap plain(32, 32);
    plain.fill(Qt::blue);
    tray.setIcon(QIcon(plain));
    // The key identifies the icon's contents. Finding it again at the end shows that the very same
    // icon came back, not one drawn anew.
    const qint64 plainKey = tray.icon().cacheKey();
    // Made after the icon is set, so that there is a plain icon to draw on and to give back.
    TrayBadge badge(tray);

    badge.setBadgeLabel(QStringLiteral("1"));
    EXPECT_EQ(badge.badgeLabel(), QStringLiteral("1"));
    const QImage badged = tray.icon().pixmap(32, 32).toImage();
    EXPECT_NE(badged.pixelColor(28, 3), QColor(Qt::blue));  // the dot in the corner
    // The opposite corner keeps its colour, so the label covers part of the icon and doesn't
    // replace it.
    EXPECT_EQ(badged.pixelColor(3, 28), QColor(Qt::blue));

    badge.setBadgeLabel(QString());
    // An empty label counts as no label and reads back as none, not as an empty text.
    EXPECT_EQ(badge.badgeLabel(), std::nullopt);
    EXPECT_EQ(tray.icon().cacheKey(), plainKey);
}

}  // namespace
}  // namespace quorvel::test

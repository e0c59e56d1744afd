/*
 * Checks the settings window and its General, Rows and Scrolling pages against a real model, with
 * a scroll controller fed by in-memory parts. The tests click real widgets, let queued work run
 * with settle, and compare what the widgets show with the model, the stored defaults and what the
 * recording opener and confirmer were asked. Two things recur: merely showing a page must not
 * write settings, and a choice must write once. Views refer to the model, store and controller, so
 * they have to be destroyed before these.
 */
#include <gtest/gtest.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <thread>

#include "app/settings/BackupDateText.h"
#include "app/settings/BackupList.h"
#include "app/settings/BackupListModel.h"
#include "app/settings/GeneralSettings.h"
#include "app/settings/NamePicker.h"
#include "app/settings/RowSection.h"
#include "app/settings/RowSettings.h"
#include "app/settings/ScrollSettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsView.h"
#include "tests/scroll/ScrollAppFixture.h"
#include "tests/support/PixelColours.h"

namespace quorvel::test {
namespace {

// Returned as a prvalue, which C++17 builds in place, since a QSettings cannot be copied. Objects
// with the same organisation and application names see each other's changes at once within a
// process, so a fresh one each time reads current values.
QSettings defaults() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

QByteArray storedSettingsBytes() {
    return defaults().value(QStringLiteral("settings")).toByteArray();
}

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A missing child is
// therefore reported by its name and the caller still gets null.
template <typename T>
T* child(const QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The settings window over the real model, with the scroll controller of the scroll fixture.
class SettingsFixture : public ScrollAppFixture {
public:
    void SetUp() override {
        ScrollAppFixture::SetUp();
        // Launched with the settings as they stand after the base SetUp; the pages that take the
        // controller need it to exist before they are built.
        makeController().launch();
        settle();
    }
    SettingsView& makeView() {
        // The new window is built before reset destroys the former one, so for a moment both
        // listen to the same store. References from an earlier call dangle afterwards.
        view_.reset(
            new SettingsView(SettingsView::Tabs{model(), store_, *opener_, &controller(), {}}));
        return *view_;
    }
    // Counts the writes of the settings from now on.
    int& countWrites() {
        // The reference stays live, so a test reads later counts through it. Call this once per
        // test: a second call adds a second connection, and one write would then count as two.
        writes_ = 0;
        QObject::connect(&model(), &AppModel::settingsChanged, [this] { ++writes_; });
        return writes_;
    }
    void TearDown() override {
        // The window was given the address of the controller, which the base TearDown destroys, so
        // the window has to go first.
        view_.reset();
        ScrollAppFixture::TearDown();
    }

    // Puts these files in the backups folder and shows `general` at this height.
    BackupList* showBackups(GeneralSettings& general, const std::vector<std::string>& names,
                            int height) {
        const auto folder = model().switcher().backups().folder();
        std::filesystem::create_directories(folder);
        // Each temporary stream is closed at the end of its statement, so the files are complete
        // on disk before the page is shown. Their content is no property list; being listed
        // depends on the names.
        for (const std::string& name : names) std::ofstream(folder / name) << "x";
        general.resize(660, height);
        general.show();
        settle();
        return child<BackupList>(general, "backups");
    }

    SettingsTabStore store_;
    std::unique_ptr<SettingsView> view_;
    int writes_ = 0;
};

TEST_F(SettingsFixture, TheWindowShowsTheStoredTabAndFollowsTheStore) {
    // Set after store_ was constructed along with the fixture, so the window must take up the
    // stored tab when it is built or shown, not when the store was made.
    defaults().setValue(QStringLiteral("settingsTab"), QStringLiteral("rows"));
    SettingsView& view = makeView();
    view.show();
    EXPECT_EQ(view.selectedTab(), "rows");

    store_.setTab(QStringLiteral("displays"));  // a bar's menu while the window is open
    EXPECT_EQ(view.selectedTab(), "displays");

    // Tab indexes used in these tests: 1 is rows, 2 is displays, 3 is scrolling.
    view.tabWidget()->setCurrentIndex(3);  // the user picks Scrolling
    // The store changes at once, while the write to the defaults comes later. That is why the next
    // check waits instead of reading directly.
    EXPECT_EQ(store_.value(), "scrolling");
    // Written once the switch has been shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return defaults().value(QStringLiteral("settingsTab")).toString() == "scrolling"; }));
    view.hide();
    view.show();  // "Settings…" again keeps the last tab
    EXPECT_EQ(view.selectedTab(), "scrolling");

    // An unknown name falls back to General, and the fallback is not written over it: the defaults
    // still hold "bogus" after the window has been shown.
    defaults().setValue(QStringLiteral("settingsTab"), QStringLiteral("bogus"));
    SettingsView& other = makeView();
    other.show();
    EXPECT_EQ(other.selectedTab(), "general");
    EXPECT_EQ(defaults().value(QStringLiteral("settingsTab")).toString(), "bogus");
}

TEST_F(SettingsFixture, ATabPickedJustBeforeQuittingIsStillWritten) {
    {
        // Leaving the block destroys the window and then the store, with no turn of the event loop
        // since the picks. A write still pending must therefore happen during destruction, and the
        // last pick, index 2, wins over index 1.
        SettingsTabStore store;
        SettingsView view(SettingsView::Tabs{model(), store, *opener_, &controller(), {}});
        view.show();
        view.tabWidget()->setCurrentIndex(1);
        view.tabWidget()->setCurrentIndex(2);
    }
    EXPECT_EQ(defaults().value(QStringLiteral("settingsTab")).toString(), "displays");
}

TEST_F(SettingsFixture, OpeningEveryTabWritesNoSetting) {
    model().setSettings(model().settings());  // something stored to compare
    AppSettings settings = model().settings();
    // A row without a profile makes the Rows page show a fallback choice. That is the tempting
    // case for a page to write back something the user never chose.
    settings.bars.addRow(std::nullopt);
    model().setSettings(settings);
    const QByteArray before = storedSettingsBytes();
    ASSERT_FALSE(before.isEmpty());
    // Counting starts after the setup's own writes, so 0 at the end means that showing the tabs
    // wrote nothing. Comparing the bytes also catches a write that bypasses the signal.
    const int& writes = countWrites();
    SettingsView& view = makeView();
    view.show();
    for (int i = 0; i < 4; ++i) {
        view.tabWidget()->setCurrentIndex(i);
        settle();
    }
    EXPECT_EQ(storedSettingsBytes(), before);
    EXPECT_EQ(writes, 0);
}

TEST_F(SettingsFixture, GeneralListsTheOriginalFirstThenNewestAndRefreshesWhenShown) {
    GeneralSettings general(model(), *opener_);
    const auto folder = model().switcher().backups().folder();
    std::filesystem::create_directories(folder);
    for (const char* name : {"Dock backup 1.plist", "Original Dock.plist", "Dock backup 2.plist"}) {
        std::ofstream(folder / name) << "not a property list";
        // The pause keeps the files from sharing a timestamp, so newest is well defined. The
        // original is made second, neither oldest nor newest, and so can come first only by being
        // treated specially.
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    std::ofstream(folder / "notes.txt") << "ignored";
    general.show();  // coming into view reads the folder again
    settle();
    BackupList* list = child<BackupList>(general, "backups");
    const auto rowText = [list](int row, int role = Qt::DisplayRole) {
        return list->model()->index(row, 0).data(role).toString();
    };
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(rowText(0), "Original Dock");
    EXPECT_EQ(rowText(0, BackupListModel::symbolRole), "star.circle");
    // Row 1 is the newer of the two ordinary backups. With the original in row 0, the order is
    // Original, 2, 1.
    EXPECT_EQ(model().backups()[1].url.filename(), "Dock backup 2.plist");
    EXPECT_EQ(rowText(1, BackupListModel::dateRole),
              BackupDateText::format(model().backups()[1].date, general.locale().name()));
    // Changed after the rows exist, so the date text has to be made anew for the new locale rather
    // than kept from the first build.
    general.setLocale(QLocale(QLocale::German, QLocale::Germany));  // dates follow the locale
    EXPECT_EQ(rowText(1, BackupListModel::dateRole),
              BackupDateText::format(model().backups()[1].date, "de_DE"));
    // The page scrolls, never the list: it is as tall as its rows.
    EXPECT_EQ(list->sizeHint().height(), 3 * list->sizeHintForRow(0));

    // Being busy blocks restoring alone; backing up and opening the folder stay available.
    model().setBusy(true);
    EXPECT_FALSE(list->restoreEnabled());
    EXPECT_TRUE(child<QPushButton>(general, "backUpNow")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(general, "showBackups")->isEnabled());
    model().setBusy(false);
    EXPECT_TRUE(list->restoreEnabled());

    // Written while the page is visible, which by itself is not expected to update the list.
    // Hiding and showing makes the page read the folder again.
    std::ofstream(folder / "Dock backup 3.plist") << "x";
    general.hide();
    general.show();
    settle();
    EXPECT_EQ(model().backups().size(), 4u);
    EXPECT_EQ(list->model()->rowCount(), 4);
}

TEST_F(SettingsFixture, GeneralCountsProfilesInTheLocalesGrouping) {
    model().editLibrary([](ProfileLibrary& library) {
        library.profiles.clear();
        // 1234 is large enough to need a thousands separator, which is where the two locales
        // differ: a comma in English, a point in German.
        for (int i = 0; i < 1234; ++i) {
            library.profiles.emplace_back(Uuid::random(), "P" + std::to_string(i), "house",
                                          DockLayout(), 0);
        }
    });
    GeneralSettings general(model(), *opener_);
    general.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(child<QLabel>(general, "profileCount")->text(), "1,234");
    // The label was already filled in, so it must be formatted again when the page's locale
    // changes.
    general.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(child<QLabel>(general, "profileCount")->text(), "1.234");

    child<QPushButton>(general, "showWelcome")->click();
    EXPECT_EQ(opener_->opened, QStringList{QStringLiteral("welcome")});
}

TEST_F(SettingsFixture, RestoreAsksForTheBackupWhoseButtonWasClickedOnceTheClickIsOver) {
    // The confirmer records the question and declines, so the test sees that a restore was asked
    // for without one being carried out.
    confirmer_->answer = false;
    GeneralSettings general(model(), *opener_);
    BackupList* list = showBackups(general, {"Original Dock.plist", "Dock backup 1.plist"}, 580);
    ASSERT_EQ(list->model()->rowCount(), 2);
    std::vector<std::filesystem::path> requested;
    QObject::connect(list, &BackupList::restoreRequested,
                     [&](const DockBackup& backup) { requested.push_back(backup.url); });
    const QRect button = list->restoreButtonRect(1);
    ASSERT_FALSE(button.isEmpty());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    // The list reports the click at once, but the question is put only after the event loop has
    // run. A modal question inside the mouse handler would run a nested loop while the list is
    // still dealing with the click.
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], model().backups()[1].url);
    EXPECT_TRUE(confirmer_->asked.empty());  // not under the click's own handling
    settle();
    ASSERT_EQ(confirmer_->asked.size(), 1u);
    EXPECT_EQ(confirmer_->asked[0].button, "Restore");

    // Beside the button, or while busy, a click asks nothing; Return asks for the current row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, button.center().y()));
    model().setBusy(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // Three attempts have added nothing: the click at x 40 beside the button, the click on it
    // while busy, and Return while busy. The count stays at 1 until the model is free again.
    EXPECT_EQ(requested.size(), 1u);
    model().setBusy(false);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(requested.size(), 2u);
    // Return goes by the current row, which was set to 0 above, and not by the row clicked last.
    EXPECT_EQ(requested[1], model().backups()[0].url);
}

TEST_F(SettingsFixture, AssistiveTechnologyReadsEachBackupWithItsRestoreButton) {
    confirmer_->answer = false;
    GeneralSettings general(model(), *opener_);
    BackupList* list = showBackups(
        general, {"Original Dock.plist", "Dock backup 1.plist", "Dock backup 2.plist"}, 580);
    std::vector<std::filesystem::path> requested;
    QObject::connect(list, &BackupList::restoreRequested,
                     [&](const DockBackup& backup) { requested.push_back(backup.url); });
    // Works on the interface tree that a screen reader would walk: the list, an item per backup,
    // and a button inside each item.
    QAccessibleInterface* backups = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(backups, nullptr);
    EXPECT_EQ(backups->role(), QAccessible::List);
    EXPECT_EQ(backups->text(QAccessible::Name), "Backups");
    ASSERT_EQ(backups->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface* item = backups->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name),
                  list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString());
        // Going down by index and back up by indexOfChild and parent must agree, since assistive
        // tools move in both directions.
        EXPECT_EQ(backups->indexOfChild(item), row);
        EXPECT_EQ(item->parent(), backups);
        ASSERT_EQ(item->childCount(), 1);
        QAccessibleInterface* button = item->child(0);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), "Restore…");
        EXPECT_EQ(button->parent(), item);
        // Accessible rectangles are in screen coordinates, while the list gives the button in its
        // viewport's, so the latter is mapped before comparing.
        EXPECT_EQ(button->rect().center(),
                  list->viewport()->mapToGlobal(list->restoreButtonRect(row).center()));
        // A hit test goes down one level at a time: the list answers with the item at that point,
        // and the item with its button.
        EXPECT_EQ(backups->childAt(button->rect().center().x(), button->rect().center().y()), item);
        EXPECT_EQ(item->childAt(button->rect().center().x(), button->rect().center().y()), button);
        ASSERT_NE(button->actionInterface(), nullptr);
        EXPECT_EQ(button->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }
    EXPECT_TRUE(backups->child(2)->text(QAccessible::Name).startsWith("Backup, "));

    // Row 1's button. The same interface is kept and asked again below, so its state must be
    // worked out when queried, not fixed when it was created.
    QAccessibleInterface* second = backups->child(1)->child(0);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(requested.size(), 1u);
    // The press takes the same path as a mouse click: it ends in restoreRequested for the backup
    // of that row.
    EXPECT_EQ(requested[0], model().backups()[1].url);

    // While busy the buttons are read as unavailable and pressing them asks nothing.
    model().setBusy(true);
    EXPECT_TRUE(second->state().disabled);
    EXPECT_TRUE(second->actionInterface()->actionNames().isEmpty());
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(requested.size(), 1u);
    model().setBusy(false);

    // The keyboard's current row is the one read as focused.
    general.activateWindow();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 0));
    // The focused state below means something only if the list really has the keyboard focus,
    // which needs an active window; hence the activation before setFocus.
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(backups->focusChild(), backups->child(2));
    EXPECT_TRUE(backups->child(2)->state().focused);
    EXPECT_FALSE(backups->child(1)->state().focused);
}

TEST_F(SettingsFixture, BackupSymbolsAreDrawnInTheAccentColour) {
    GeneralSettings general(model(), *opener_);
    BackupList* list = showBackups(general, {"Original Dock.plist", "Dock backup 1.plist"}, 580);
    const QImage picture = general.grab().toImage();
    const QColor accent = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor text = list->palette().color(QPalette::Active, QPalette::WindowText);
    // The test needs colours it can tell apart. They must differ even at a tolerance of 60, twice
    // the 30 used for counting, so that a pixel close to one is not taken for the other.
    ASSERT_FALSE(PixelColours::near(accent, text, 60));
    for (int row = 0; row < 2; ++row) {
        const QRect item = list->visualRect(list->model()->index(row, 0));
        // The symbol stands in the leading 18 points of the row, before the texts.
        const QRect symbol(list->viewport()->mapTo(&general, item.topLeft()),
                           QSize(18, item.height()));
        // The picture is of the whole page, so the row's corner was mapped from the viewport to
        // the page first. At least 20 accent pixels show that a symbol is drawn; no text-coloured
        // ones show that it is not drawn in the text colour.
        EXPECT_GE(PixelColours::countNear(picture, symbol, accent, 30), 20) << row;
        EXPECT_EQ(PixelColours::countNear(picture, symbol, text, 30), 0) << row;
    }
}

TEST_F(SettingsFixture, ThePageScrollsToTheBackupMadeCurrentFromTheKeyboard) {
    std::vector<std::string> names;
    // Forty rows cannot fit a page 400 points high. As the list is as tall as its rows, it is the
    // page around it that has to scroll.
    for (int i = 0; i < 40; ++i) names.push_back("Dock backup " + std::to_string(i) + ".plist");
    GeneralSettings general(model(), *opener_);
    BackupList* list = showBackups(general, names, 400);
    ASSERT_EQ(list->model()->rowCount(), 40);
    auto* page = general.findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr);
    // Showing the page must leave it at the top, so a scroll seen later comes from the End key.
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);

    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), 39);
    // visualRect is relative to the list's viewport. Adding the position of that viewport's origin
    // within the page's viewport tells whether the whole last row, index 39, is on screen.
    const QRect last = list->visualRect(list->currentIndex())
                           .translated(list->viewport()->mapTo(page->viewport(), QPoint()));
    EXPECT_TRUE(page->viewport()->rect().contains(last));
}

TEST(BackupDateText, FollowsTheLocalesOwnPatternForYearMonthDayHourMinute) {
    // 2026-12-16 14:05 UTC.
    const DockBackup::Time date =
        std::chrono::sys_days{std::chrono::year{2026} / std::chrono::December / 16} +
        std::chrono::hours(14) + std::chrono::minutes(5);
    // The last locale does not exist, so it covers ICU's fallback. Expected and actual text both
    // come from ICU for the same name and must fall back alike.
    for (const char* locale : {"en_US", "de_DE", "ja_JP", "xx_YY"}) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(locale), status));
        // In the skeleton, j stands for the hour in the form the locale prefers, 12-hour or
        // 24-hour; the generator orders the fields and puts in the separators.
        icu::SimpleDateFormat format(generator->getBestPattern("yMMMdjmm", status),
                                     icu::Locale(locale), status);
        icu::UnicodeString expected;
        // The same moment in milliseconds since 1970: 20,803 days of 86,400 s plus 50,700 s for
        // 14:05 make 1,797,429,900 s. The formatter shows it in the default time zone.
        format.format(1797429900000.0, expected);
        std::string utf8;
        expected.toUTF8String(utf8);
        EXPECT_EQ(BackupDateText::format(date, QString::fromLatin1(locale)).toStdString(), utf8)
            << locale;
    }
    // Either half of the day will do, because the machine's time zone can move 14:05 UTC into the
    // morning. What counts is that English has a marker and German none.
    EXPECT_TRUE(BackupDateText::format(date, "en_US").contains("PM") ||
                BackupDateText::format(date, "en_US").contains("AM"));
    EXPECT_FALSE(BackupDateText::format(date, "de_DE").contains("PM"));
}

TEST_F(SettingsFixture, RowsNumberTheirSectionsAndStopAtThree) {
    RowSettings rows(model());
    auto headers = [&] {
        std::vector<QString> texts;
        for (RowSection* section : rows.sections()) {
            texts.push_back(section->findChild<QLabel*>(QStringLiteral("rowHeader"))->text());
        }
        return texts;
    };
    EXPECT_EQ(headers(), std::vector<QString>{"Row above the Dock"});
    // The sole row cannot be removed, so its button is hidden.
    EXPECT_TRUE(child<QPushButton>(*rows.sections()[0], "removeRow")->isHidden());
    EXPECT_EQ(child<QLabel>(rows, "moreRowsText")->text(), "Add another row");

    const int& writes = countWrites();
    child<QPushButton>(rows, "addRow")->click();
    // Adding a row is a single write, although it also turns the rows on.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(model().settings().bars.showRows);
    child<QPushButton>(rows, "addRow")->click();
    EXPECT_EQ(headers(), (std::vector<QString>{"Row above the Dock", "Row 2", "Row 3"}));
    EXPECT_EQ(child<QLabel>(rows, "moreRowsText")->text(), "Up to 3 rows");
    EXPECT_FALSE(child<QPushButton>(rows, "addRow")->isEnabled());

    // The third row gets its own settings, then the second goes.
    RowSection* third = rows.sections()[2];
    child<QCheckBox>(*third, "hoverOnly")->click();
    // A copy of the stored row, so it can be compared after the indexes have shifted.
    const BarRow keptRow = model().settings().bars.rows()[2];
    ASSERT_TRUE(keptRow.hoverOnly);
    child<QPushButton>(*rows.sections()[1], "removeRow")->click();
    settle();
    EXPECT_EQ(headers(), (std::vector<QString>{"Row above the Dock", "Row 2"}));
    // The same widget moves from index 2 to 1 instead of being rebuilt. A build that threw the
    // sections away would leave third dangling for the checks below.
    EXPECT_EQ(rows.sections()[1], third);
    EXPECT_EQ(model().settings().bars.rows()[1], keptRow);
    EXPECT_TRUE(child<QCheckBox>(*third, "hoverOnly")->isChecked());
    // Two rows added, one box ticked and one row removed: four writes.
    EXPECT_EQ(writes, 4);
}

TEST_F(SettingsFixture, RowProfilePickerWritesOnlyARealChoice) {
    RowSettings rows(model());
    QComboBox* picker = child<QComboBox>(*rows.sections()[0], "rowProfile");
    EXPECT_EQ(picker->currentText(), "A");  // no stored profile: the first
    const int& writes = countWrites();
    // Emitted by hand, because QComboBox sends activated for a user's choice and not for
    // setCurrentIndex. Index 0 is A, already shown as the fallback, so choosing it must leave the
    // profile unset.
    picker->activated(0);  // the fallback chosen again: nothing stored
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(model().settings().bars.rows()[0].profileID);
    // setCurrentIndex alone stands for the display changing, the signal after it for the user's
    // choice. Index 2 is the third profile, c.
    picker->setCurrentIndex(2);
    picker->activated(2);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(model().settings().bars.rows()[0].profileID, c);

    model().editLibrary([](ProfileLibrary& library) { library.profiles.clear(); });
    EXPECT_FALSE(child<QLabel>(*rows.sections()[0], "noProfiles")->isHidden());
    EXPECT_EQ(child<QLabel>(*rows.sections()[0], "noProfiles")->text(), "Save a profile first");
}

// Two names that differ only at their ends, as an import leaves them, in a picker narrower than
// either: each is cut with "…" rather than clipped into what reads as the same name; a name that
// fits is shown whole.
TEST_F(SettingsFixture, ANameTooLongForTheRowsPickerIsCutWithAnEllipsis) {
    const QString name =
        QStringLiteral("Café & studio: Lightroom, Capture One, Affinity — weekday AM");
    // Guards the literal: the cut text is compared with this length below, so a changed name
    // should be noticed here.
    ASSERT_EQ(name.size(), 60);
    addProfile(name.toStdString());
    addProfile(name.toStdString());  // the name is taken, so it is stored as "<name> 2"
    const QString imported = name + QStringLiteral(" 2");
    ASSERT_EQ(names().back(), imported.toStdString());
    RowSettings rows(model());
    rows.resize(420, 500);
    rows.show();
    settle();
    auto* picker = qobject_cast<NamePicker*>(child<QComboBox>(*rows.sections()[0], "rowProfile"));
    ASSERT_NE(picker, nullptr);
    // Without this the name would fit and the checks for the ellipsis would test nothing.
    ASSERT_LT(picker->width(), picker->fontMetrics().horizontalAdvance(name));

    for (const QString& full : {name, imported}) {
        SCOPED_TRACE(full.toStdString());
        picker->setCurrentIndex(picker->findText(full));
        const QString shown = picker->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LT(shown.size(), name.size());
        // Dropping the ellipsis must leave a plain beginning of the full name, so the cut is at
        // the end and not in the middle.
        EXPECT_TRUE(full.startsWith(shown.chopped(1))) << shown.toStdString();
        // Just the painted text is shortened; the picker's own text stays whole, so the selection
        // keeps its real name.
        EXPECT_EQ(picker->currentText(), full);
    }
    picker->setCurrentIndex(picker->findText(QStringLiteral("A")));
    EXPECT_EQ(picker->shownText(), "A");
}

TEST_F(SettingsFixture, ScrollingOverTheDockWithThePermissionTurnsOnAtOnce) {
    // The in-memory permission says yes to the first check and the tap does not refuse, so one
    // click is enough and no explanation appears.
    permission->granted = true;
    ScrollSettings tab(model(), controller(), *opener_);
    QCheckBox* overDock = child<QCheckBox>(tab, "scrollOverDock");
    // The dependent controls are disabled until scrolling over the Dock is on.
    EXPECT_FALSE(child<QCheckBox>(tab, "dockScrollNeedsOption")->isEnabled());
    const int& writes = countWrites();
    overDock->click();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(model().settings().bars.scrollOverDock);
    EXPECT_TRUE(overDock->isChecked());
    EXPECT_TRUE(child<QCheckBox>(tab, "dockScrollNeedsOption")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(tab, "dockScrollDelay")->isEnabled());
    EXPECT_EQ(tab.explainer(), nullptr);

    QComboBox* delay = child<QComboBox>(tab, "dockScrollDelay");
    EXPECT_EQ(delay->currentIndex(), 1);  // 0.6
    // Index 3 stands for 1.5 seconds. The signal is emitted by hand, as in the row picker's test.
    delay->activated(3);
    EXPECT_EQ(model().settings().bars.dockScrollDelay(), 1.5);
}

TEST_F(SettingsFixture, WithoutThePermissionTheExplanationComesAndThePollEndsInTheNotice) {
    ScrollSettings tab(model(), controller(), *opener_);
    tab.show();
    QCheckBox* overDock = child<QCheckBox>(tab, "scrollOverDock");
    overDock->click();
    // The permission is withheld by default, so the box springs back and the setting stays off
    // while the explanation is shown.
    EXPECT_FALSE(overDock->isChecked());
    ASSERT_NE(tab.explainer(), nullptr);
    EXPECT_TRUE(tab.explainer()->isVisible());

    child<QPushButton>(*tab.explainer(), "notNow")->click();
    EXPECT_FALSE(tab.explainer()->isVisible());
    EXPECT_FALSE(model().settings().bars.scrollOverDock);

    // Not Now must leave the way open: the second click brings the explanation back, and Continue
    // then starts the wait for the permission.
    overDock->click();
    child<QPushButton>(*tab.explainer(), "continue")->click();
    EXPECT_FALSE(tab.explainer()->isVisible());
    EXPECT_TRUE(controller().state().waiting());
    QElapsedTimer timer;
    timer.start();
    // Nothing grants the permission, so the wait has to end by itself. The fixture polls each
    // millisecond, which keeps this short; the 3000 ms limit stops a wait that never ends from
    // hanging the test.
    while (controller().state().waiting() && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QWidget* notice = child<QWidget>(tab, "permissionNotice");
    EXPECT_FALSE(notice->isHidden());
    child<QPushButton>(tab, "openInputMonitoring")->click();
    EXPECT_EQ(opener_->opened, QStringList{QStringLiteral("help")});
}

TEST_F(SettingsFixture, DelayOptionsFollowTheLocaleAndAnUnlistedValueSelectsNothing) {
    AppSettings settings = model().settings();
    // 0.8 is not among the choices offered, so it must be kept as stored and not rounded to a
    // neighbour.
    settings.bars.setDockScrollDelay(0.8);
    model().setSettings(settings);
    // The default locale is taken up by objects built while it is set, so the page keeps German.
    // English is set right after, so that a failing check cannot leave German behind for later
    // tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ScrollSettings tab(model(), controller(), *opener_);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QComboBox* delay = child<QComboBox>(tab, "dockScrollDelay");
    EXPECT_EQ(delay->itemText(0), "0,4 seconds");
    // An index of -1 means no choice is selected, and the check after it shows that building the
    // page left the stored 0.8 alone.
    EXPECT_EQ(delay->currentIndex(), -1);
    EXPECT_EQ(model().settings().bars.dockScrollDelay(), 0.8);
}

}  // namespace
}  // namespace quorvel::test

// The texts of the help and welcome windows, character for character: typographic quotes and
// apostrophes, "…", "›", "⌘" and "⌥" included. The expected texts are written out here in full
// rather than taken from the code under test.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "app/guide/GuideConfiguration.h"
#include "app/guide/HelpView.h"
#include "app/guide/WelcomeView.h"
#include "app/views/Configuration.h"
#include "tests/guide/GuideTestSupport.h"

namespace quorvel::test {
namespace {

// A u8 literal has type char8_t in C++20 and does not convert to const char* by itself, hence the
// cast. The bytes stay UTF-8 and are read up to the terminating zero, so a literal with a zero
// inside would be cut short.
QString text(const char8_t* utf8) {
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8));
}

// One help topic as the tests expect it. The order of the paragraphs counts, and an empty list
// marks the support topic, whose one paragraph the tests build at run time from the configured
// address.
struct ExpectedTopic {
    const char8_t* id;
    const char8_t* title;
    const char8_t* symbol;
    std::vector<const char8_t*> paragraphs;
};

// The ten topics in the order the help list must show them; the tests match by position, not by
// id. Neighbouring literals join into one paragraph and a comma ends it, so "start" has three
// paragraphs over eight lines. A lost comma would merge two paragraphs and fail the count, and a
// lost space at a line's end would join two words.
const std::vector<ExpectedTopic>& expectedTopics() {
    static const std::vector<ExpectedTopic> topics = {
        {u8"start",
         u8"Getting started",
         u8"play.circle",
         {
             u8"Set up your Dock the way you want it for one part of your day: the apps you keep "
             u8"in it, folders and stacks, its size, magnification, position, auto-hide and "
             u8"whether recent apps show.",
             u8"Click the Quorvel icon in the menu bar and choose Save Current Dock as Profile, "
             u8"then give the profile a name like Work, School or Streaming.",
             u8"Change the Dock for the next part of your day and save that too. Quorvel lives in "
             u8"the menu bar; Manage Profiles opens the profiles window.",
         }},
        {u8"switch",
         u8"Switching",
         u8"arrow.triangle.swap",
         {
             u8"Click a profile in the menu bar menu (or select it in the profiles window and "
             u8"press ⌘↩). Quorvel writes the profile into the Dock’s settings and restarts the "
             u8"Dock once; it comes back in a moment with the new layout.",
             u8"Open apps keep running and windows stay where they are. Only the Dock changes. "
             u8"Settings a profile doesn’t keep, such as hot corners and Mission Control, are left "
             u8"alone.",
             u8"A check mark shows the profile that matches your Dock now. When you change the "
             u8"Dock after switching, the menu offers to update that profile.",
         }},
        {u8"rows",
         u8"Rows above the Dock",
         u8"rectangle.stack",
         {
             u8"Settings › Rows › Show rows above the Dock puts Quorvel’s own row on top of "
             u8"Apple’s Dock, showing one of your profiles. Apple’s Dock stays as it is and "
             u8"nothing is restarted.",
             u8"Click an app in the row to open it or bring it forward; a dot shows it’s running. "
             u8"Drag tiles to reorder them, or drop apps from Finder to add them; the profile is "
             u8"saved with the change. Right-click a tile to remove it.",
             u8"Scroll on a row (one wheel notch or a short trackpad swipe) to show the next or "
             u8"previous profile, or click the row’s label to pick one. Settings › Scrolling turns "
             u8"this off or stops at the ends.",
             u8"Show only on hover keeps a thin handle until you rest the pointer on it. Hide with "
             u8"the Dock hides the row while an auto-hidden Dock is away; rows always step aside "
             u8"for full-screen apps.",
         }},
        {u8"displays",
         u8"Bars on other displays",
         u8"display.2",
         {
             u8"Apple’s Dock lives on one display, and macOS doesn’t let apps move or copy it.",
             u8"Mirror Dock shows the apps kept in your Dock plus the apps that are open, and "
             u8"follows the Dock when it changes. Profile shows one of your profiles; scroll on "
             u8"the bar to step through them, or click its label to pick one.",
             u8"Choose the bar’s edge (bottom, left or right) and icon size for each display. When "
             u8"“Displays have separate Spaces” is on, Apple’s Dock follows the pointer to any "
             u8"display; Leave room for Apple’s Dock keeps the bar above it.",
             u8"Settings are kept per display: unplug a display and plug it back in, and its bar "
             u8"comes back. Mirrored displays get no bar, and bars step aside for full-screen "
             u8"apps.",
         }},
        {u8"dockscroll",
         u8"Scrolling over Apple’s Dock",
         u8"computermouse",
         {
             u8"A card above the Dock shows the profile you’d switch to; keep scrolling to move "
             u8"through your profiles. When you stop for a moment (0.6 seconds unless you change "
             u8"Switch after), the Dock switches once. Press Esc to cancel.",
             u8"Seeing scrolling outside its own windows needs macOS’s Input Monitoring "
             u8"permission. Quorvel explains first and asks only when you click Continue. It "
             u8"listens to scrolling only (never keys or typing), only over the Dock’s area, and "
             u8"only while the setting is on. macOS’s prompt speaks of keystrokes because that’s "
             u8"how it names the whole permission.",
             u8"To allow it: turn on Also over Apple’s Dock, read the explanation and click "
             u8"Continue, then in macOS’s prompt open System Settings and turn on Quorvel under "
             u8"Privacy & Security › Input Monitoring. If macOS asks, quit and reopen Quorvel, "
             u8"then turn the setting on again. To stop it, turn the setting off, or turn Quorvel "
             u8"off in that list.",
             u8"Only while holding Option makes it work only with ⌥ held, so ordinary scrolling "
             u8"near the Dock never opens the card. Wrap around at the ends goes from the last "
             u8"profile back to the first.",
             u8"What isn’t possible: Apple’s Dock still gets the scroll too (macOS doesn’t let "
             u8"apps stop that), and the Dock can’t switch with every notch, because each switch "
             u8"restarts the Dock. That’s why it switches once after you stop, and at most once "
             u8"every 2 seconds.",
         }},
        {u8"missing",
         u8"Apps that aren’t on this Mac",
         u8"questionmark.app.dashed",
         {
             u8"When a profile has an app you deleted (or a folder that’s gone), Quorvel leaves it "
             u8"out when you switch instead of showing a question mark in the Dock. The profile "
             u8"window lists them under Not on this Mac.",
             u8"If the app moved to another folder, Quorvel finds it by its identity and uses the "
             u8"new place.",
         }},
        {u8"backups",
         u8"Backups and Restore Original",
         u8"arrow.counterclockwise",
         {
             u8"Before its first switch, Quorvel saves a copy of all your Dock settings as "
             u8"Original Dock. Restore Original Dock (in the menu bar menu and the Profile menu) "
             u8"puts it back, and backs up the Dock as it is just before, so a restore can be "
             u8"taken back too.",
             u8"Settings › General › Backups lists every backup, with Restore and Back Up Dock "
             u8"Now. Quorvel never deletes a backup; Show in Finder opens the folder if you want "
             u8"to remove old ones.",
             u8"The backups are standard property list files. In Terminal, defaults import "
             u8"com.apple.dock followed by a backup file, then killall Dock, restores one without "
             u8"Quorvel.",
         }},
        {u8"files",
         u8"Rename, duplicate, import and export",
         u8"square.and.arrow.up",
         {
             u8"Type a new name at the top of a profile, and pick a symbol for the menu. Duplicate "
             u8"makes a copy to change; drag profiles in the list to reorder the menu.",
             u8"Export saves profiles as a .quorvel.json file; Import adds them on another Mac. "
             u8"Apps that aren’t on that Mac are left out when you switch.",
             u8"Delete removes a profile from Quorvel (Edit › Undo brings it back). It never "
             u8"changes your Dock.",
         }},
        {u8"privacy",
         u8"Your data and privacy",
         u8"lock.shield",
         {
             u8"Your profiles and backups are saved in files on this Mac (Settings › General). "
             u8"There’s no account and no tracking, and nothing about your Dock is uploaded.",
             u8"Quorvel runs outside Apple’s App Sandbox because it changes the Dock’s own "
             u8"settings and restarts the Dock, which sandboxed apps can’t do.",
         }},
        {u8"support", u8"Support", u8"envelope", {}},
    };
    // The table is built on the first call and kept for the whole run, so the references the tests
    // hold into it stay valid.
    return topics;
}

struct ExpectedRow {
    const char8_t* symbol;
    const char8_t* title;
    const char8_t* text;
};

// The three welcome rows from top to bottom. Both welcome tests read this table, one against the
// data and one against the labels, so a changed wording is edited here once.
const std::vector<ExpectedRow>& expectedRows() {
    static const std::vector<ExpectedRow> rows = {
        {u8"plus.square.on.square", u8"Save your Dock as a profile",
         u8"Set up the Dock for work, school or watching shows, then save it: apps, folders, size, "
         u8"magnification, position, auto-hide and recent apps."},
        {u8"menubar.rectangle", u8"Switch from the menu bar",
         u8"Click the Quorvel icon at the top right of the screen and choose a profile. The Dock "
         u8"restarts with it in a moment."},
        {u8"arrow.counterclockwise", u8"Your original Dock is kept",
         u8"Before the first switch, Quorvel backs up your Dock settings. Restore Original Dock "
         u8"brings them back anytime. Nothing leaves this Mac."},
    };
    return rows;
}

// The maker's address and site, as the build configures them.
QString supportAddress() {
    // In a mailto URL the address is the path, so this gives the bare address without the scheme.
    return supportMailURL().path();
}
QString siteName() {
    return productPageURL().host();
}

// The support paragraph holds the build's own address, so it cannot stand in the table as a fixed
// literal. Only the address comes from the configuration; the words around it are still spelled
// out here.
QString supportParagraph() {
    return text(u8"Questions, ideas or a problem? Email ") + supportAddress() +
           text(u8"; a person reads every message.");
}

// GuideFixture's SetUp runs before each of these tests, which gives HelpView its workspace and
// lets makeModel find its temporary folder.
class GuideTextsTest : public GuideFixture {};

// Checks the topic data alone, without a widget, so a wrong text shows up here apart from any
// fault in how HelpView displays it.
TEST_F(GuideTextsTest, HelpTopicsHoldTheirTextsInOrder) {
    const std::vector<HelpTopic> topics = HelpView::topics();
    // A failed ASSERT leaves the test at once. That matters here because the loop indexes the
    // expected table with the same i and would run past its end if there were more topics than
    // expected.
    ASSERT_EQ(topics.size(), expectedTopics().size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const ExpectedTopic& expected = expectedTopics()[i];
        // Adds the topic's id to each failure message in this pass; otherwise a mismatch would
        // name only the line, which is the same for all ten topics.
        SCOPED_TRACE(str(text(expected.id)));
        EXPECT_EQ(str(topics[i].id), str(text(expected.id)));
        EXPECT_EQ(str(topics[i].title), str(text(expected.title)));
        EXPECT_EQ(str(topics[i].symbol), str(text(expected.symbol)));
        QStringList paragraphs;
        for (const char8_t* paragraph : expected.paragraphs) paragraphs.append(text(paragraph));
        // Replaces the empty list with the one built paragraph. Without this, the count check
        // below would compare one paragraph with none for the support topic.
        if (topics[i].id == QLatin1String("support")) paragraphs = {supportParagraph()};
        ASSERT_EQ(topics[i].paragraphs.size(), paragraphs.size());
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            // Numbered from 1 in the message, so a mismatch at p = 0 reads "paragraph 1".
            EXPECT_EQ(str(topics[i].paragraphs[p]), str(paragraphs[p])) << "paragraph " << p + 1;
        }
    }
}

// Walks the list as a user would, selecting each topic in turn and reading back what the labels
// hold. The view is never shown: findChild searches the object tree, which exists whether or not
// the window is visible. The object names are therefore part of what the view must keep.
TEST_F(GuideTextsTest, HelpViewShowsEachTopicsTextsAsWritten) {
    HelpView view(*workspace_);
    view.resize(800, 560);
    auto* list = view.findChild<QListWidget*>(QStringLiteral("helpTopics"));
    ASSERT_NE(list, nullptr);
    // The cast matches the int that count() returns. Equal counts also keep the loop inside the
    // expected table, since row indexes both.
    ASSERT_EQ(list->count(), static_cast<int>(expectedTopics().size()));
    for (int row = 0; row < list->count(); ++row) {
        const ExpectedTopic& expected = expectedTopics()[row];
        SCOPED_TRACE(str(text(expected.id)));
        EXPECT_EQ(str(list->item(row)->text()), str(text(expected.title)));

        // Selection goes by id while the list is read by row, so this also ties each id to its
        // title: a topic listed in the right place but opened under another id fails on the title
        // below.
        view.setSelection(text(expected.id));
        // Looked up again after each selection, so the test holds whether the view reuses its
        // title label or makes a new one.
        auto* title = view.findChild<QLabel*>(QStringLiteral("helpTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(str(title->text()), str(text(expected.title)));
        std::vector<std::string> shown;
        // This finds each label of that name still in the view's tree. Paragraphs left over from
        // the topic before would be collected too: three stale ones after "start" would make six
        // for "switch" instead of three.
        for (QLabel* label : view.findChildren<QLabel*>(QStringLiteral("helpParagraph"))) {
            // Plain text stops Qt from guessing whether a paragraph is rich text. text() returns
            // the string as it was set in either case, so comparing the texts would not notice a
            // wrong format.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            shown.push_back(str(label->text()));
        }
        std::vector<std::string> paragraphs;
        for (const char8_t* paragraph : expected.paragraphs)
            paragraphs.push_back(str(text(paragraph)));
        // The same replacement as in the data test, made here as std::string because the labels
        // were collected in that form.
        if (text(expected.id) == QLatin1String("support")) paragraphs = {str(supportParagraph())};
        // Comparing whole vectors covers number, order and wording in one step, and a failure
        // prints both lists.
        EXPECT_EQ(shown, paragraphs);
    }
}

// Checks the two links by position, mail first and site second, and that each label goes with its
// own URL.
TEST_F(GuideTextsTest, SupportLinksNameTheMakersAddresses) {
    const std::vector<HelpView::Link> links = HelpView::supportLinks();
    // Stops before links[0] and links[1] are read from a shorter list.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(str(links[0].label), str(text(u8"Email Support")));
    EXPECT_EQ(links[0].url, supportMailURL());
    EXPECT_EQ(str(links[1].label), str(text(u8"Quorvel on ") + siteName()));
    EXPECT_EQ(links[1].url, productPageURL());
    // The label check above builds its expected text from siteName(), so an empty host would leave
    // both sides as "Quorvel on " and still pass. This line and the next catch a build whose site
    // or mail address is not filled in.
    EXPECT_FALSE(siteName().isEmpty());
    EXPECT_TRUE(supportAddress().contains(u'@'));
}

// Checks the welcome rows as data, including the symbols, which the widget test below does not
// look at.
TEST_F(GuideTextsTest, WelcomeRowsHoldTheirTextsInOrder) {
    const std::vector<WelcomeView::Row> rows = WelcomeView::rows();
    // Guards expectedRows()[i] in the loop, as the topic count does in the help test.
    ASSERT_EQ(rows.size(), expectedRows().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows have no id, so the index names the failing one, counted from 0.
        SCOPED_TRACE(i);
        EXPECT_EQ(str(rows[i].symbol), str(text(expectedRows()[i].symbol)));
        EXPECT_EQ(str(rows[i].title), str(text(expectedRows()[i].title)));
        EXPECT_EQ(str(rows[i].text), str(text(expectedRows()[i].text)));
    }
}

TEST_F(GuideTextsTest, WelcomeViewShowsItsTextsAsWritten) {
    // Declared before the view, so it is destroyed after it; the view is given a reference to the
    // model and must not outlive it.
    std::unique_ptr<AppModel> model = makeModel();
    WelcomeView view(*model, {});
    auto label = [&](const char* name) {
        auto* found = view.findChild<QLabel*>(QString::fromLatin1(name));
        return found ? str(found->text()) : std::string("<none>");
    };
    EXPECT_EQ(label("welcomeTitle"), str(text(u8"Welcome to Quorvel")));
    EXPECT_EQ(label("welcomeSubtitle"),
              str(text(u8"Save your Dock as profiles and switch in one click")));

    std::vector<std::string> titles;
    std::vector<std::string> texts;
    // Titles and texts are gathered in two passes, each in the order of the view's children, so
    // rows created in another order fail even if each wording is right.
    for (QLabel* shown : view.findChildren<QLabel*>(QStringLiteral("welcomeRowTitle"))) {
        titles.push_back(str(shown->text()));
    }
    for (QLabel* shown : view.findChildren<QLabel*>(QStringLiteral("welcomeRowText"))) {
        texts.push_back(str(shown->text()));
    }
    std::vector<std::string> expectedTitles;
    std::vector<std::string> expectedTexts;
    for (const ExpectedRow& row : expectedRows()) {
        expectedTitles.push_back(str(text(row.title)));
        expectedTexts.push_back(str(text(row.text)));
    }
    // The vectors are compared whole, so a missing or extra row fails here without a count check
    // of its own.
    EXPECT_EQ(titles, expectedTitles);
    EXPECT_EQ(texts, expectedTexts);
    // text() includes a shortcut's ampersand if one is set, so "&Help" would not pass as "Help".
    EXPECT_EQ(str(view.helpButton()->text()), str(text(u8"Help")));
    EXPECT_EQ(str(view.getStartedButton()->text()), str(text(u8"Get Started")));
}

}  // namespace
}  // namespace quorvel::test

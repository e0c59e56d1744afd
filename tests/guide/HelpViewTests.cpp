/*
 * Drives the help window through the same register-then-open path the application takes, then
 * checks which topic is selected, what the detail side shows and how both sides are laid out. The
 * fixture holds the model, the registry and the window opener; each test starts with openHelp()
 * and reads the view's child widgets by object name. A topic is chosen from both ends, through the
 * list's current row and through setSelection(), and the other end must follow. Tests that resize
 * the window run the event loop before they measure.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>

#include "app/guide/GuideWindows.h"
#include "app/guide/HelpView.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "app/views/Configuration.h"
#include "tests/guide/GuideTestSupport.h"

namespace quorvel::test {
namespace {

// A missing title label gives a marker text, so a comparison fails with a readable message instead
// of dereferencing null.
QString shownTitle(const HelpView& view) {
    auto* title = view.findChild<QLabel*>(QStringLiteral("helpTitle"));
    return title ? title->text() : QStringLiteral("<none>");
}

// The tests index this list, so the order of the buttons counts: the mail link first, the product
// page second.
QList<QPushButton*> links(const HelpView& view) {
    return view.findChildren<QPushButton*>(QStringLiteral("helpLink"));
}

// The help window as the application makes it: registered, then opened by identifier.
class HelpWindowTest : public GuideFixture {
public:
    // The base fixture is set up before its makeModel() and workspace_ are used. Registration
    // comes last because it needs the opener, the model and the workspace.
    void SetUp() override {
        GuideFixture::SetUp();
        model_ = makeModel();
        windows_ = std::make_unique<AppWindows>(activation_, registry_);
        installGuideWindows(registry_, *windows_, *model_, *workspace_);
    }
    // Undone in reverse: the opener goes while the model that was handed to the guide's windows
    // still exists, and the base fixture cleans up last.
    void TearDown() override {
        windows_.reset();
        model_.reset();
        GuideFixture::TearDown();
    }

    // Gives null when no window was made or its content is of another type, so callers assert on
    // the result before using it. A second call returns the same view.
    HelpView* openHelp() {
        windows_->openAppWindow(QStringLiteral("help"));
        AppWindow* window = windows_->window(QStringLiteral("help"));
        return window ? qobject_cast<HelpView*>(window->content()) : nullptr;
    }
    QListWidget* list(HelpView* view) {
        return view->findChild<QListWidget*>(QStringLiteral("helpTopics"));
    }

    std::unique_ptr<AppModel> model_;
    ActivationState activation_;
    WindowRegistry registry_;
    // Declared after activation_ and registry_, which it is constructed with, so it would also be
    // destroyed before them without TearDown().
    std::unique_ptr<AppWindows> windows_;
};

TEST_F(HelpWindowTest, FirstOpenShowsGettingStarted) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selection(), QStringLiteral("start"));
    // A list keeps its current item and its selection as separate states, so the highlight is
    // checked as well as the current row.
    ASSERT_NE(list(view)->currentItem(), nullptr);
    EXPECT_TRUE(list(view)->currentItem()->isSelected());
    EXPECT_EQ(str(list(view)->currentItem()->text()), "Getting started");
    EXPECT_EQ(str(shownTitle(*view)), "Getting started");
    EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("helpParagraph")).size(), 3);
}

TEST_F(HelpWindowTest, OnlyTheSupportTopicHasLinks) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    const std::vector<HelpTopic> topics = HelpView::topics();
    for (int row = 0; row < static_cast<int>(topics.size()); ++row) {
        const HelpTopic& topic = topics[row];
        SCOPED_TRACE(str(topic.id));
        // Rows are taken to stand in the order of topics(). The assertion on the identifier stops
        // the test if they don't, before the links are blamed.
        list(view)->setCurrentRow(row);
        ASSERT_EQ(view->selection(), topic.id);
        // Looked up again for each topic. No events run between two rows, so the previous topic's
        // buttons must already be out of the widget tree for the counts to hold.
        const QList<QPushButton*> shown = links(*view);
        if (topic.id == QLatin1String("support")) {
            ASSERT_EQ(shown.size(), 2);
            EXPECT_EQ(str(shown[0]->text()), "Email Support");
            EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("helpParagraph")).size(), 1);
        } else {
            EXPECT_TRUE(shown.isEmpty());
        }
    }
}

TEST_F(HelpWindowTest, LinksOpenThroughTheWorkspace) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    view->setSelection(QStringLiteral("support"));
    const QList<QPushButton*> shown = links(*view);
    ASSERT_EQ(shown.size(), 2);
    QTest::mouseClick(shown[0], Qt::LeftButton);
    QTest::mouseClick(shown[1], Qt::LeftButton);
    // Comparing whole vectors checks the order of the clicks and that nothing else was opened.
    EXPECT_EQ(workspace_->openedUrls(), (std::vector<QUrl>{supportMailURL(), productPageURL()}));
}

TEST_F(HelpWindowTest, ChoosingInTheListShowsThatTopic) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    list(view)->setCurrentRow(4);
    EXPECT_EQ(view->selection(), QStringLiteral("dockscroll"));
    EXPECT_EQ(str(shownTitle(*view)), "Scrolling over Apple’s Dock");
    EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("helpParagraph")).size(), 5);
}

TEST_F(HelpWindowTest, NoChoiceOrAnUnknownOneLeavesTheDetailEmpty) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    // clearSelection() leaves the list's current row as it is, so an empty result here shows that
    // the view follows the selection and not the current row.
    list(view)->clearSelection();
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_EQ(view->shownTopic(), std::nullopt);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("helpTitle")), nullptr);
    EXPECT_TRUE(view->findChildren<QLabel*>(QStringLiteral("helpParagraph")).isEmpty());

    // An identifier without a topic must also leave no row highlighted, or the list and the empty
    // detail would disagree.
    view->setSelection(QStringLiteral("nothing-like-this"));
    EXPECT_EQ(view->shownTopic(), std::nullopt);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("helpTitle")), nullptr);
    EXPECT_TRUE(list(view)->selectedItems().isEmpty());

    view->setSelection(QStringLiteral("privacy"));
    EXPECT_EQ(str(list(view)->selectedItems().value(0)->text()), "Your data and privacy");
    EXPECT_EQ(str(shownTitle(*view)), "Your data and privacy");
}

TEST_F(HelpWindowTest, TheTopicSurvivesClosingAndReopening) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    list(view)->setCurrentRow(6);
    ASSERT_EQ(view->selection(), QStringLiteral("backups"));

    AppWindow* window = windows_->window(QStringLiteral("help"));
    // The window pointer is used again after close(), which relies on the opener hiding the window
    // and keeping it.
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The same view coming back means the content was not made anew, which is how the chosen topic
    // survives.
    EXPECT_EQ(openHelp(), view);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->selection(), QStringLiteral("backups"));
    EXPECT_EQ(str(shownTitle(*view)), "Backups and Restore Original");

    // Opening it again while it shows changes nothing either.
    EXPECT_EQ(openHelp(), view);
    EXPECT_EQ(view->selection(), QStringLiteral("backups"));
}

TEST_F(HelpWindowTest, TheTextColumnStopsAt640PointsPlusPadding) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    AppWindow* window = windows_->window(QStringLiteral("help"));
    auto* detail = view->findChild<QScrollArea*>(QStringLiteral("helpDetail"));
    for (const int width : {800, 1400, 2400}) {
        SCOPED_TRACE(width);
        window->resize(width, 560);
        QCoreApplication::processEvents();
        auto* column = view->findChild<QWidget*>(QStringLiteral("helpColumn"));
        ASSERT_NE(column, nullptr);
        EXPECT_LE(column->width(), HelpView::columnWidth + 2 * HelpView::padding);
        EXPECT_EQ(column->x(), 0);  // at the leading side
        // Which case applies depends on the viewport's measured width, not on the window's,
        // because the list takes its own share of the window.
        if (detail->viewport()->width() >= HelpView::columnWidth + 2 * HelpView::padding) {
            EXPECT_EQ(column->width(), HelpView::columnWidth + 2 * HelpView::padding);
        } else {
            EXPECT_EQ(column->width(), detail->viewport()->width());
        }
    }
    EXPECT_GE(list(view)->width(), 200);
}

// However long a title, its row fits the column, and the room the style gives its text there holds
// every line of it: the sidebar never cuts a title with "…". Measured with the list's own font.
TEST_F(HelpWindowTest, EveryTopicTitleShowsWholeInTheSidebarAtTheDefaultSize) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    QListWidget* topics = list(view);
    const int column = topics->viewport()->width();
    QStyle* style = topics->style();
    for (int row = 0; row < topics->count(); ++row) {
        QListWidgetItem* item = topics->item(row);
        SCOPED_TRACE(str(item->text()));
        QStyleOptionViewItem option;
        option.initFrom(topics);
        option.font = topics->font();
        option.rect = topics->visualItemRect(item);
        option.text = item->text();
        option.icon = item->icon();
        option.decorationSize = topics->iconSize();
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The option is filled in by hand to match what the list passes to its style. Without the
        // decoration flag no room would be set aside for the icon, and the text's room would come
        // out too wide.
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        if (topics->wordWrap()) option.features |= QStyleOptionViewItem::WrapText;
        // QRect::right() is the last pixel inside: a row of width 200 starting at 0 ends at 199,
        // which is column - 1.
        EXPECT_LE(option.rect.right(), column - 1) << "wider than the column";

        // Qt insets item text by the focus frame margin plus one pixel on both sides; a margin of
        // 2 takes 3 from each side, 6 in all.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, topics) + 1;
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, topics)
                               .adjusted(margin, 0, -margin, 0);
        const int flags = topics->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
        // The text is laid out within the room's width, so a title that wraps to more lines than
        // the row allows shows up as too much height.
        const QRect needed = QFontMetrics(option.font).boundingRect(room, flags, item->text());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
    }
}

TEST_F(HelpWindowTest, LongParagraphsWrapAndTheDetailScrolls) {
    HelpView* view = openHelp();
    ASSERT_NE(view, nullptr);
    AppWindow* window = windows_->window(QStringLiteral("help"));
    // This is the smallest size the help window allows, where five paragraphs can't fit without
    // scrolling.
    window->resize(680, 440);
    view->setSelection(QStringLiteral("dockscroll"));
    QCoreApplication::processEvents();

    const QList<QLabel*> paragraphs = view->findChildren<QLabel*>(QStringLiteral("helpParagraph"));
    ASSERT_EQ(paragraphs.size(), 5);
    for (QLabel* paragraph : paragraphs) {
        EXPECT_TRUE(paragraph->wordWrap());
        // heightForWidth() is the height the wrapped text needs at its present width; a lower
        // label would cut off its last lines.
        EXPECT_GE(paragraph->height(), paragraph->heightForWidth(paragraph->width()));
        EXPECT_LE(paragraph->width(), HelpView::columnWidth);
    }
    auto* detail = view->findChild<QScrollArea*>(QStringLiteral("helpDetail"));
    EXPECT_GT(detail->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(detail->widget()->height(), detail->viewport()->height());
}

}  // namespace
}  // namespace quorvel::test

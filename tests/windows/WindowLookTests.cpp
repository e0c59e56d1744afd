// How the profiles window draws: its main buttons, the selected sidebar row, the symbols, and
// the locale its dates are written in. Drawn offscreen and read back pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "app/model/ModelText.h"
#include "app/views/OneLineLabel.h"
#include "app/views/ProminentButton.h"
#include "app/views/SymbolImage.h"
#include "app/windows/DockSettingsSummary.h"
#include "app/windows/EmptyStateView.h"
#include "app/windows/MainView.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "app/windows/ProfileRowDelegate.h"
#include "tests/support/PixelColours.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

using PixelColours::near;

// `widget` as its window draws it.
QImage drawn(QWidget* widget) {
    return widget->window()
        ->grab(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()))
        .toImage();
}

class WindowLookTest : public WindowsFixture {
protected:
    MainView* open() {
        view = new MainView(model());
        window = showInWindow(view);
        return view;
    }
    AppModel& model() { return *model_; }
    QColor accent() const { return view->palette().color(QPalette::Highlight); }

    QMainWindow* window = nullptr;
    MainView* view = nullptr;
};

TEST_F(WindowLookTest, TheMainActionsAreAccentFilledProminentButtons) {
    open();
    auto* empty = qobject_cast<EmptyStateView*>(view->detailContent());
    ASSERT_TRUE(empty && empty->actionButton());
    const Uuid id = addProfile("Work", layoutOf({"Safari"}));
    model().setSelection(id);
    settle();
    QPushButton* switchButton = view->detail()->switchButton();

    const std::pair<const char*, QPushButton*> buttons[] = {
        {"Save Current Dock", empty->actionButton()}, {"Switch to This Profile", switchButton}};
    for (const auto& [title, button] : buttons) {
        auto* prominent = qobject_cast<ProminentButton*>(button);
        ASSERT_TRUE(prominent) << title;
        EXPECT_EQ(prominent->title(), title);
        EXPECT_EQ(prominent->shownTitle(), title) << "cut at the width the button asks for";
    }
    // The accent fills most of the button; its title is in the highlighted-text colour.
    const QImage picture = drawn(switchButton);
    const QRect all = picture.rect();
    EXPECT_GT(PixelColours::countNear(picture, all, accent(), 8), all.width() * all.height() / 2);
    EXPECT_GT(PixelColours::countNear(picture, all,
                                      switchButton->palette().color(QPalette::HighlightedText)),
              10);

    // Disabled while busy, it no longer looks like the window's main action.
    model().setBusy(true);
    settle();
    ASSERT_FALSE(switchButton->isEnabled());
    EXPECT_LT(PixelColours::countNear(drawn(switchButton), all, accent(), 8),
              all.width() * all.height() / 4);
    model().setBusy(false);
}

TEST_F(WindowLookTest, TheSelectedRowDrawsInTheHighlightedTextColours) {
    const Uuid work = addProfile("Workshop", layoutOf({"Safari"}));
    addProfile("Home", layoutOf({"Finder", "Mail"}));  // the fixture's Dock: marked "Now"
    open();
    ProfileList* list = view->list();
    const QColor text = list->palette().color(QPalette::Text);
    const QColor selectedText = list->palette().color(QPalette::HighlightedText);
    ASSERT_FALSE(near(text, selectedText, 80)) << "the theme draws no selection colours";

    for (const bool homeSelected : {false, true}) {
        model().setSelection(homeSelected ? model().library().profiles[1].id : work);
        settle();
        const QImage picture = drawn(list->viewport());
        for (int row = 0; row < 2; ++row) {
            const bool selected = (row == 1) == homeSelected;
            EXPECT_EQ(list->selectionModel()->isRowSelected(row), selected) << row;
            // The rows are drawn, not widgets: their parts are where the delegate draws them.
            const ProfileRowDelegate::Parts parts = list->rowParts(row);
            // On the selection the name, the caption and the symbol are in the highlighted-text
            // colour and nothing is in the normal one; elsewhere the name has the normal colour
            // and the symbol the accent.
            const QRect name = parts.name;
            const QRect symbol = parts.symbol;
            if (selected) {
                EXPECT_GT(PixelColours::countNear(picture, name, selectedText), 5) << row;
                EXPECT_EQ(PixelColours::countNear(picture, name, text, 90), 0) << row;
                EXPECT_EQ(PixelColours::countNear(picture, parts.caption, text, 90), 0) << row;
                EXPECT_GT(PixelColours::countNear(picture, symbol, selectedText, 30), 5) << row;
            } else {
                EXPECT_GT(PixelColours::countNear(picture, name, text), 5) << row;
                EXPECT_GT(PixelColours::countNear(picture, symbol, accent(), 30), 5) << row;
            }
            if (!parts.badge.isEmpty()) {
                // The badge's text stands out from whatever lies behind it.
                const QImage badgePicture = picture.copy(parts.badge);
                const QColor behind = badgePicture.pixelColor(1, badgePicture.height() / 2);
                const QColor letters = selected ? selectedText : QColor(0x2e, 0xa0, 0x43);
                EXPECT_FALSE(near(behind, letters, 60)) << "badge, selected " << selected;
                EXPECT_GT(PixelColours::countNear(badgePicture, badgePicture.rect(), letters, 30),
                          5);
            }
        }
    }
}

TEST_F(WindowLookTest, SavedDatesFollowTheDisplayLocaleOfEveryOtherText) {
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const Uuid id = addProfile("Work");
    open();
    model().setSelection(id);
    settle();
    const QLocale display = ModelText::displayLocale();
    EXPECT_EQ(display.name(), "en_US");
    const QString expected =
        DockSettingsSummary::savedText(model().library().profile(id)->saved, display);
    EXPECT_TRUE(expected.contains("AM") || expected.contains("PM")) << expected.toStdString();
    QStringList values;
    for (QLabel* label : view->detail()->findChildren<QLabel*>("value")) {
        values.append(label->text());
    }
    EXPECT_TRUE(values.contains(expected)) << values.join(" | ").toStdString();
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace quorvel::test

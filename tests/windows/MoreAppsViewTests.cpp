#include <gtest/gtest.h>

#include <QWidget>

#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsView.h"
#include "tests/windows/WindowsTestSupport.h"

namespace quorvel::test {
namespace {

TEST(MoreAppsViewTest, OneFixedSizeClosableWindowKeptForReuse) {
    windowsTestApplication();
    EXPECT_EQ(str(MoreAppsListView::menuTitle()), "More Mac Apps…");
    MoreAppsView::showWindow();
    QWidget* window = MoreAppsView::window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(str(window->windowTitle()), "More Mac Apps");
    EXPECT_EQ(window->size(), QSize(440, 400));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    window->close();
    settle();
    EXPECT_EQ(MoreAppsView::window(), window);
    MoreAppsView::showWindow();
    EXPECT_EQ(MoreAppsView::window(), window);
    EXPECT_TRUE(window->isVisible());
    window->close();
}

}  // namespace
}  // namespace quorvel::test

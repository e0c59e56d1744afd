/*
 * Checks which window carries the bar, how it is laid out there and when it moves. Most tests open
 * windows, make an offer through showcase(), let events settle and count the bars in each window.
 * window() also activates what it opens, so the last one opened is the key window unless
 * activate() is called again.
 */
#include <QMainWindow>

#include "tests/update-banner/BannerFixture.h"

namespace quorvel::test {
namespace {

using Host = BannerFixture;

TEST_F(Host, ATitledWindowGetsTheBarAboveItsContent) {
    auto* shown = static_cast<QMainWindow*>(window());
    banner->showcase(QStringLiteral("2.1"), QStringLiteral("Notes"));
    settle();
    const auto bars = barsOn(shown);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.first()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(bars.first()->width(), shown->width());
    EXPECT_GE(bars.first()->height(), 30);
    // In a titled window the bar takes space of its own, so the content starts at or below its
    // lower edge.
    EXPECT_GE(shown->centralWidget()->y(), bars.first()->height());

    shown->resize(900, 600);
    settle();
    EXPECT_EQ(bars.first()->width(), 900);

    banner->choose(UpdateBannerChoice::later);
    settle();
    // Once the offer is answered the content moves back to the top, so no empty strip remains.
    EXPECT_EQ(shown->centralWidget()->y(), 0);
}

TEST_F(Host, AFramelessWindowGetsAnOverlayOfTheBarsHeight) {
    auto* shown = static_cast<QMainWindow*>(window(800, 600, true));
    banner->showcase(QStringLiteral("2.1"), QStringLiteral("Notes"));
    settle();
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(banner->host().placement(), UpdateBannerPlacement::overlay);
    EXPECT_EQ(bar()->height(), banner->host().barHeight());
    EXPECT_GE(bar()->height(), 30);
    EXPECT_EQ(bar()->width(), 800);
    // The overlay lies over the content instead of pushing it down, so y stays 0.
    EXPECT_EQ(shown->centralWidget()->y(), 0);
}

TEST_F(Host, ANarrowWindowNeverGetsTheBarWhichWaitsForAnEligibleOne) {
    QWidget* narrow = window(300, 600);
    banner->showcase(QStringLiteral("2.1"), QString());
    settle();
    EXPECT_TRUE(barsOn(narrow).isEmpty());
    // No second offer is made: opening an eligible window is enough for the waiting bar to attach.
    QWidget* wide = window();
    settle();
    EXPECT_EQ(barsOn(wide).size(), 1);
}

TEST_F(Host, ClosingTheBarsWindowMovesTheBarToTheKeyWindow) {
    QWidget* back = window();
    QWidget* other = window();
    QWidget* front = window();
    banner->showcase(QStringLiteral("2.1"), QString());
    settle();
    ASSERT_EQ(barsOn(front).size(), 1);
    // The oldest window is made key before the front one closes, so picking the most recently
    // opened window left would wrongly give the bar to other.
    activate(back);
    front->close();
    settle();
    EXPECT_TRUE(barsOn(front).isEmpty());
    EXPECT_EQ(barsOn(back).size(), 1);
    EXPECT_TRUE(barsOn(other).isEmpty());
}

TEST_F(Host, MinimisingTheOnlyWindowRemovesTheBarUntilItComesBack) {
    QWidget* only = window();
    banner->showcase(QStringLiteral("2.1"), QString());
    settle();
    only->showMinimized();
    settle();
    EXPECT_TRUE(barsOn(only).isEmpty());
    // The host lets go of the window, but the offer stands, which is why restoring the window is
    // enough to bring the bar back.
    EXPECT_EQ(banner->host().window(), nullptr);
    only->showNormal();
    activate(only);
    EXPECT_EQ(barsOn(only).size(), 1);
}

TEST_F(Host, ASecondOfferLeavesExactlyOneBar) {
    QWidget* shown = window();
    banner->showcase(QStringLiteral("2.1"), QString());
    // There is no settle() in between, so the second offer arrives before the first one's posted
    // events are handled.
    banner->showcase(QStringLiteral("2.2"), QString());
    settle();
    EXPECT_EQ(barsOn(shown).size(), 1);
}

TEST_F(Host, UpdaterWindowsNeverCarryTheBarAndAreCentred) {
    QWidget* app = window();
    QWidget* updater = window(420, 211);
    UpdateBannerHost::markUpdaterWindow(updater);
    // At this size and active, the window would be a good candidate; the updater mark alone keeps
    // the bar out.
    updater->resize(600, 400);
    activate(updater);
    banner->showcase(QStringLiteral("2.1"), QString());
    settle();
    EXPECT_EQ(barsOn(app).size(), 1);
    EXPECT_TRUE(barsOn(updater).isEmpty());

    // The frame is what is centred: 420 by 211 with the window manager's border.
    const QSize border = updater->frameGeometry().size() - updater->size();
    // resize() sets the size without the frame, so the border is taken off to make the frame
    // exactly 420 by 211.
    updater->resize(QSize(420, 211) - border);
    settle();
    ASSERT_EQ(updater->frameGeometry().size(), QSize(420, 211));
    UpdateBannerHost::centerUpdaterWindows(QRectF(100, 100, 800, 600));
    // x is 100 + (800 - 420) / 2 = 290 and y is 100 + (600 - 211) / 2 = 294.5, rounded to 295.
    EXPECT_EQ(updater->frameGeometry().topLeft(), QPoint(290, 295));
    EXPECT_NE(app->frameGeometry().topLeft(), QPoint(290, 295));
}

TEST_F(Host, PanelsAndPopupsAreNeverCandidates) {
    QWidget panel(nullptr, Qt::Tool);
    panel.resize(800, 600);
    panel.show();
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.resize(800, 600);
    onTop.show();
    settle();
    // Both windows are visible and large enough, so their kind or level is what rules them out.
    EXPECT_EQ(banner->host().pickWindow(), nullptr);
}

}  // namespace
}  // namespace quorvel::test

// Needs a real X server (run under xvfb-run); skipped when DISPLAY is unset. Each tab of the
// settings window, as the X server shows it, holds more than a blank page.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTabWidget>

#include "app/bars/BarState.h"
#include "app/settings/DisplaySettings.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsView.h"
#include "tests/scroll/ScrollAppFixture.h"
#include "tests/support/EnvironmentGuard.h"

namespace quorvel::test {
namespace {

// The number of different colours in the window's own pixels, read back from the X server.
int coloursShown(QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

class SettingsWindowX11 : public ScrollAppFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        if (!QCoreApplication::instance()) platform_.set("QT_QPA_PLATFORM", "xcb");
        ScrollAppFixture::SetUp();
        makeController().launch();
    }
    void TearDown() override {
        if (std::getenv("DISPLAY")) ScrollAppFixture::TearDown();
    }

    EnvironmentGuard platform_;
};

TEST_F(SettingsWindowX11, everyTabShowsItsContent_x11) {
    SettingsTabStore store;
    BarState bars;
    bars.setDisplays(
        {{"main", "main-f", "Built-in", {{0, 0, 1280, 800}, {0, 70, 1280, 705}}, true, false}});
    SettingsView view(
        SettingsView::Tabs{model(), store, *opener_, &controller(), [&]() -> QWidget* {
                               return new DisplaySettings({model(), bars, store, *opener_, {}});
                           }});
    view.resize(660, 580);
    view.show();
    // The measure: the same window on a blank page shows the tab bar's colours only.
    const int blankTab = view.tabWidget()->addTab(new QWidget, QStringLiteral("Blank"));
    view.tabWidget()->setCurrentIndex(blankTab);
    const int blank = coloursShown(view);
    for (int tab = 0; tab < 4; ++tab) {
        view.tabWidget()->setCurrentIndex(tab);
        EXPECT_GT(coloursShown(view), blank + 40) << SettingsTabStore::tabs()[tab].toStdString();
    }
}

}  // namespace
}  // namespace quorvel::test

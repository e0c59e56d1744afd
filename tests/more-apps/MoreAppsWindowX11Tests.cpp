// The More Mac Apps window drawn by a real X server, read back by its window id: the list of the
// package's fallback feed must be on screen, not a blank window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsRow.h"
#include "more-apps/MoreAppsView.h"
#include "platform/HttpClient.h"
#include "platform/IconTheme.h"
#include "platform/QtHttpEngine.h"

namespace quorvel::test {
namespace {

// Pixels within a small distance of the colour: the bottom of a tile's gradient is the colour.
int pixelsNear(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                12)
                ++count;
        }
    }
    return count;
}

TEST(MoreAppsWindowX11Test, TheListIsOnScreen) {
    HttpClient network{QtHttpEngine::source()};
    MoreAppsView view(network);
    view.showWindow();
    QWidget* window = view.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    QTest::qWait(300);
    auto* list = window->findChild<MoreAppsListView*>();
    ASSERT_TRUE(list);
    ASSERT_GE(list->rows().size(), 3);

    const QImage picture = window->screen()->grabWindow(window->winId()).toImage();
    ASSERT_EQ(picture.size(), QSize(440, 400) * window->devicePixelRatio());
    if (const char* keep = std::getenv("MORE_APPS_SCREENSHOT"))
        picture.save(QString::fromLocal8Bit(keep));
    // Every tile of the fallback feed's apps shows in its own colour.
    for (const char* tint : {"yellow", "teal", "indigo", "orange", "gray"})
        EXPECT_GT(pixelsNear(picture, MoreAppsRow::color(QString::fromLatin1(tint))), 40) << tint;
    window->close();
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("quorvel-more-apps-x11-" + std::to_string(::getpid()));
    for (auto [name, folder] : {std::pair{"HOME", "home"},
                                {"XDG_CONFIG_HOME", "config"},
                                {"XDG_CACHE_HOME", "cache"},
                                {"XDG_RUNTIME_DIR", "runtime"}}) {
        fs::create_directories(home / folder);
        ::setenv(name, (home / folder).c_str(), 1);
    }
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("test.kestrelworks.quorvel"));
    quorvel::IconTheme::ensure();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return status;
}

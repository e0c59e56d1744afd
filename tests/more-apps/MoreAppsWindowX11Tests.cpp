// The More Mac Apps window drawn by a real X server, read back by its window id: the list of the
// package's fallback feed must be on screen, not a blank window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsRow.h"
#include "more-apps/MoreAppsView.h"
#include "platform/HttpClient.h"
#include "platform/IconTheme.h"
#include "platform/QtHttpEngine.h"
#include "tests/support/TempHome.h"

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    auto* list = window->findChild<MoreAppsListView*>();
    ASSERT_TRUE(list);
    ASSERT_GE(list->rows().size(), 3);

    const std::vector<const char*> tints{"yellow", "teal", "indigo", "orange", "gray"};
    auto showsEveryTint = [&](const QImage& picture) {
        return std::ranges::all_of(tints, [&](const char* tint) {
            return pixelsNear(picture, MoreAppsRow::color(QString::fromLatin1(tint))) > 40;
        });
    };
    // The window's first paints reach the server a while after it is exposed.
    QImage picture;
    (void)QTest::qWaitFor(
        [&] {
            picture = window->screen()->grabWindow(window->winId()).toImage();
            return showsEveryTint(picture);
        },
        30000);
    ASSERT_EQ(picture.size(), QSize(440, 400) * window->devicePixelRatio());
    if (const char* keep = std::getenv("MORE_APPS_SCREENSHOT"))
        picture.save(QString::fromLocal8Bit(keep));
    // Every tile of the fallback feed's apps shows in its own colour.
    for (const char* tint : tints)
        EXPECT_GT(pixelsNear(picture, MoreAppsRow::color(QString::fromLatin1(tint))), 40) << tint;
    window->close();
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using Folders = std::vector<std::pair<std::string, std::string>>;
    quorvel::test::TempHome home(
        Folders{{"XDG_RUNTIME_DIR", "runtime"}},
        Folders{{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}});
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    home.environment().set("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("test.kestrelworks.quorvel"));
    quorvel::IconTheme::ensure();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

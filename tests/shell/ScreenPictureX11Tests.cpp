// The windows that open over the profiles window, in a picture of the screen taken as the README
// says to look at a virtual display (`xwd -root`), with a window manager (openbox) and no tray,
// so that the program opens the profiles window itself. Run under xvfb-run; the program runs as
// its own process on a temporary home and is driven by its keys, as a user drives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <map>
#include <utility>

#include "tests/shell/EndToEndTestSupport.h"
#include "tests/shell/OutsideWindows.h"
#include "tests/support/PixelColours.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/WindowManager.h"

namespace quorvel::test {
namespace {

using OutsideWindows::press;
using OutsideWindows::waitForTitle;

// On a machine with two busy cores a window may take long to come up.
constexpr int patienceMs = 30000;

// The share of `place` that is near black in a picture of the screen; 1 without a picture.
double blackShare(const QImage& screen, const QRect& place) {
    const QRect inside = place.intersected(screen.rect());
    if (screen.isNull() || inside.isEmpty()) return 1;
    const int black = PixelColours::countNear(screen, inside, Qt::black, 16);
    return double(black) / (double(inside.width()) * inside.height());
}

TEST(ScreenPictureX11, WindowsOpenedOverTheProfilesWindowShowTheirContent) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox did not take over";
    EndToEndHome home;
    Helpers helpers;
    const qint64 pid = helpers.start(QStringLiteral(QUORVEL_PROGRAM), {},
                                     QProcessEnvironment::systemEnvironment());
    ASSERT_NE(pid, 0) << "the program did not start";

    std::map<QString, QString> windows = waitForTitle(pid, "Quorvel", patienceMs);
    ASSERT_TRUE(windows.contains("Quorvel")) << "no profiles window";
    const QString main = windows["Quorvel"];
    ASSERT_FALSE(ScreenPicture::grab().isNull()) << "xwd took no picture of the screen";

    // The way the report came there: Import Profiles… by its keys, cancelled with Esc.
    const QString chooser = QStringLiteral("Choose Quorvel profile files (.quorvel.json).");
    press(main, QStringLiteral("ctrl+shift+i"));
    windows = waitForTitle(pid, chooser, patienceMs);
    ASSERT_TRUE(windows.contains(chooser)) << "no file dialog";
    press(windows[chooser], QStringLiteral("Escape"));
    ASSERT_TRUE(
        waitUntil([&] { return !OutsideWindows::ofProcess(pid).contains(chooser); }, patienceMs))
        << "the file dialog stayed";

    const std::pair<QString, QString> opened[] = {
        {QStringLiteral("ctrl+comma"), QStringLiteral("Quorvel Settings")},
        {QStringLiteral("ctrl+question"), QStringLiteral("Quorvel Help")},
    };
    for (const auto& [keys, title] : opened) {
        SCOPED_TRACE(title.toStdString());
        press(main, keys);
        windows = waitForTitle(pid, title, patienceMs);
        ASSERT_TRUE(windows.contains(title)) << "the window did not open";
        const QRect place = OutsideWindows::placeOf(windows[title]);
        ASSERT_FALSE(place.isEmpty());
        // Its content comes some time after it maps; a window the picture reads wrongly stays
        // black however long one waits.
        double black = 1;
        waitUntil(
            [&] {
                black = blackShare(ScreenPicture::grab(), place);
                return black < 0.5;
            },
            patienceMs);
        EXPECT_LT(black, 0.5) << "the window is black in the picture of the screen";
    }
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

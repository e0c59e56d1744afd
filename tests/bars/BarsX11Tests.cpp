// Needs a real X server (run under xvfb-run -s "-screen 0 1440x900x24"); skipped without one.
// Starts processes named "Dock": run under the machine-wide Dock lock.

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "app/bars/BarContent.h"
#include "app/bars/BarController.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarPlaceholder.h"
#include "app/bars/BarTile.h"
#include "app/bars/BarView.h"
#include "app/bars/WindowScan.h"
#include "app/views/TileIcons.h"
#include "platform/QtScreenSource.h"
#include "platform/X11DockPlace.h"
#include "platform/X11PointerState.h"
#include "platform/X11WindowScanner.h"
#include "platform/fake/MemoryFileIcons.h"
#include "platform/fake/MemoryPointerState.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/bars/BarsX11TestSupport.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/PixelColours.h"
#include "tests/support/WindowPicture.h"

namespace quorvel::test {
namespace {

// What the scanner sees, for a failure's message.
std::string describe(const WindowScanner& scanner) {
    std::string text;
    for (const ScannedWindow& window : scanner.scan().value_or(std::vector<ScannedWindow>())) {
        text += "[kind " + std::to_string(static_cast<int>(window.kind)) + " pid " +
                std::to_string(window.pid.value_or(-1)) + (window.ownedByDock ? " Dock" : "") +
                " " + std::to_string(window.bounds.width) + "x" +
                std::to_string(window.bounds.height) + "] ";
    }
    return text;
}

class WindowListX11Test : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        shellApplication();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not xcb";
        ASSERT_TRUE(x_.ok());
        if (GetParam()) {
            ASSERT_TRUE(manager_.start());
        } else {
            ASSERT_TRUE(x_.forgetGoneWindowManager()) << "a window manager is running";
        }
        ASSERT_TRUE(dock_.start(temp_.path()));
    }

    XHarness x_;
    WindowManager manager_;
    FakeDockProcess dock_;
    QTemporaryDir temp_;
};

TEST_P(WindowListX11Test, leavesOutOwnAndDockWindowsAndFollowsTheDocksWindow) {
    const qint64 own = QCoreApplication::applicationPid();
    const qint64 other = own + 100000;
    const xcb_window_t mine = x_.window(own, {0, 0, 500, 400});
    const xcb_window_t theirs = x_.window(other, {40, 60, 300, 200});
    const xcb_window_t dock =
        x_.window(dock_.pid(), {0, 900 - 71, 1440, 71}, XHarness::Type::dock, 71);
    // A desktop panel at the top reserving 30 points: never taken for the Dock.
    x_.window(other + 1, {0, 0, 1440, 30}, XHarness::Type::dock, 0, 30);
    (void)mine;
    (void)theirs;

    X11WindowScanner scanner({}, [] { return ScreenCoordinates(QRect(0, 0, 1440, 900)); });
    WindowScan scan;
    ASSERT_TRUE(waitFor([&] {
        scan = scanWindows(scanner, own);
        return scan.dockWindowOnScreen && scan.windowBounds.size() == 1;
    })) << describe(scanner);
    EXPECT_EQ(scan.windowBounds.front().size(), (Size{300, 200}));

    DockLayout hidden = DockLayout::make({}, {}, 48.0, {}, {}, {}, true);
    X11DockPlace place([&] { return std::optional<DockLayout>(hidden); }, true);
    EXPECT_TRUE(place.dockWindowFound());
    EXPECT_EQ(place.reservation(), (DockReservation{DockPosition::bottom, 71}));

    QSignalSpy changed(&place, &DockPlace::changed);
    x_.unmap(dock);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !scanWindows(scanner, own).dockWindowOnScreen && changed.count() > 0;
    }));
    // Without its window, a Dock that hides itself reserves nothing.
    EXPECT_FALSE(place.dockWindowFound());
    EXPECT_EQ(place.reservation(), std::nullopt);
}

TEST_P(WindowListX11Test, followsWindowsThroughEventsAndAsksNothingWhileNothingChanges) {
    const qint64 own = QCoreApplication::applicationPid();
    X11WindowScanner scanner({}, [] { return ScreenCoordinates(QRect(0, 0, 1440, 900)); });
    auto bounds = [&] { return scanWindows(scanner, own).windowBounds; };
    auto at = [&](xcb_window_t window) {
        const QRect frame = x_.frameOf(window);
        return Rect{static_cast<double>(frame.x()), static_cast<double>(frame.y()),
                    static_cast<double>(frame.width()), static_cast<double>(frame.height())};
    };
    // Twenty looks in a row that ask the server nothing. A window manager on a loaded machine
    // can still be dressing a new window (its frame, its lists) after the window shows where it
    // should, and each of those changes rightly costs a read; so this waits for a quiet stretch
    // rather than expecting the first one. A list that read on every look never gets one.
    auto quietStretch = [&](xcb_window_t shown) {
        return waitFor([&] {
            const int before = scanner.reads();
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                if (bounds() != std::vector<Rect>{at(shown)}) return false;
            }
            return scanner.reads() == before;
        });
    };
    EXPECT_TRUE(bounds().empty()) << describe(scanner);

    const xcb_window_t theirs = x_.window(own + 100000, {40, 60, 300, 200});
    ASSERT_TRUE(waitFor([&] { return bounds() == std::vector<Rect>{at(theirs)}; }))
        << describe(scanner);
    EXPECT_TRUE(quietStretch(theirs)) << "an unchanged screen was read again";

    const Rect before = at(theirs);
    x_.move(theirs, {400, 300, 640, 480});
    ASSERT_TRUE(waitFor([&] { return at(theirs) != before; }));
    // A window manager may keep the size; the X server's answer is what counts.
    ASSERT_TRUE(waitFor([&] { return bounds() == std::vector<Rect>{at(theirs)}; }))
        << describe(scanner);

    x_.unmap(theirs);
    EXPECT_TRUE(waitFor([&] { return bounds().empty(); })) << describe(scanner);
    x_.map(theirs);
    EXPECT_TRUE(waitFor([&] { return bounds() == std::vector<Rect>{at(theirs)}; }))
        << describe(scanner);
    // A full-screen window that comes and goes, as the rows' hiding needs it.
    const xcb_window_t wide = x_.window(own + 100001, {0, 0, 1440, 900});
    EXPECT_TRUE(waitFor([&] { return bounds().size() == 2; })) << describe(scanner);
    x_.destroy(wide);
    x_.destroy(theirs);
    EXPECT_TRUE(waitFor([&] { return bounds().empty(); })) << describe(scanner);
}

// What wakes the rows' sleeping tick: a window that comes says so, one that only moves says
// that something changed, and a screen where nothing changes says nothing.
TEST_P(WindowListX11Test, tellsWhenWindowsChangeAndWhetherTheyCameOrWent) {
    const qint64 own = QCoreApplication::applicationPid();
    X11WindowScanner scanner({}, [] { return ScreenCoordinates(QRect(0, 0, 1440, 900)); });
    ASSERT_TRUE(scanner.tellsChanges());
    std::vector<bool> told;
    scanner.setChangeHandler([&](bool cameOrWent) { told.push_back(cameOrWent); });
    auto settled = [&] {
        return waitFor([&] {
            QCoreApplication::processEvents();
            const int before = scanner.reads();
            scanWindows(scanner, own);
            return scanner.reads() == before;
        });
    };
    auto toldSoon = [&](bool cameOrWent) {
        return waitFor([&] {
            QCoreApplication::processEvents();
            return std::find(told.begin(), told.end(), cameOrWent) != told.end();
        });
    };
    ASSERT_TRUE(settled());
    told.clear();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(told.empty()) << "an unchanged screen told a change";

    const xcb_window_t theirs = x_.window(own + 100000, {40, 60, 300, 200});
    EXPECT_TRUE(toldSoon(true));
    ASSERT_TRUE(settled());
    told.clear();
    x_.move(theirs, {400, 300, 640, 480});
    EXPECT_TRUE(toldSoon(false));
    ASSERT_TRUE(settled());
    told.clear();
    x_.destroy(theirs);
    EXPECT_TRUE(toldSoon(true));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, WindowListX11Test, ::testing::Bool());

// The test model and a connection of the test's own to the X server; skipped without one.
class X11ModelFixture : public ModelFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ModelFixture::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not xcb";
        ASSERT_TRUE(x_.ok());
    }
    // Whether the set-up above skipped the test or failed.
    static bool unready() { return IsSkipped() || HasFatalFailure(); }

    XHarness x_;
};

// A Dock window claiming a strip taller than the screen: the claim is ignored, and the rows stand
// where the Dock's preferences (bottom, tile size 48) put them, just beyond its window.
class DockStripX11Test : public X11ModelFixture {
protected:
    void SetUp() override {
        X11ModelFixture::SetUp();
        if (unready()) return;
        ASSERT_TRUE(dock_.start(temp_.path()));
    }

    FakeDockProcess dock_;
    QTemporaryDir temp_;
};

TEST_F(DockStripX11Test, aStripLargerThanTheScreenLeavesTheRowsAtTheDocksEdge) {
    x_.window(dock_.pid(), {0, 900 - 71, 1440, 71}, XHarness::Type::dock, 5000);
    x_.sync();
    X11DockPlace place([] { return std::optional<DockLayout>(); }, true);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return place.dockWindowFound();
    }));
    EXPECT_EQ(place.reservation(), std::nullopt);

    QtScreenSource screens(place);
    X11WindowScanner scanner;
    MemoryPointerState pointer;
    MemoryWorkspace workspace;
    BarController bars(model(), BarController::Services{screens, scanner, pointer,
                                                        [&workspace] { return &workspace; }});
    bars.setContentFactory([](const Uuid&, bool) { return new BarPlaceholder(QSize(600, 64)); });
    Uuid row;
    model().editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        row = settings.bars.rows().front().id;
    });
    bars.start();
    EXPECT_TRUE(waitFor([&] {
        bars.tick();
        BarPanel* panel = bars.panel(row);
        return panel && panel->isVisible() &&
               panel->geometry() == QRect(420, 900 - 75 - 64, 600, 64);
    })) << (bars.panel(row) ? bars.panel(row)->geometry().y() : -1);
    EXPECT_EQ(bars.state().dockTileSize(), 48);
}

// The real panels above the stand-in Dock (bottom edge, tile size 48), seen from the X server.
class PanelsX11Test : public X11ModelFixture {
protected:
    void SetUp() override {
        X11ModelFixture::SetUp();
        if (unready()) return;
        DomainDictionary dock;
        dock["orientation"] = PlistValue::string("bottom");
        dock["tilesize"] = PlistValue::real(48);
        dock["persistent-apps"] = PlistValue::array({});
        writePlist(preferences_.path() + "/com.apple.dock.plist", dock, false);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVEL_PREFERENCES_DIR", preferences_.path());
        environment.insert("QUORVEL_APPLICATIONS_PATH", preferences_.path());
        dock_.setProcessEnvironment(environment);
        dock_.start(QUORVEL_DOCK_PROGRAM, {});
        ASSERT_TRUE(dock_.waitForStarted(5000));

        place_ = std::make_unique<X11DockPlace>([] { return std::optional<DockLayout>(); }, true);
        ASSERT_TRUE(waitFor(
            [&] {
                return place_->reservation() == DockReservation{DockPosition::bottom, 71};
            },
            10000));
        screens_ = std::make_unique<QtScreenSource>(*place_);
        controller_ = std::make_unique<BarController>(
            model(),
            BarController::Services{*screens_, scanner_, pointer_, [this] { return &workspace_; }});
        controller_->setContentFactory(
            [](const Uuid&, bool) { return new BarPlaceholder(QSize(600, 64)); });
    }
    void TearDown() override {
        controller_.reset();
        launcher_.reset();
        screens_.reset();
        place_.reset();
        if (dock_.state() != QProcess::NotRunning) {
            dock_.terminate();
            dock_.waitForFinished(5000);
        }
        ModelFixture::TearDown();
    }
    xcb_window_t windowOf(const Uuid& id) {
        BarPanel* panel = controller_->panel(id);
        return panel ? static_cast<xcb_window_t>(panel->winId()) : XCB_NONE;
    }
    // Shows one row, drawn by the real views, and returns it.
    Uuid showRowOfViews() {
        launcher_ = std::make_unique<BarLauncher>(
            BarLauncher::Services{model(), [this] { return &workspace_; }, scanner_, [] {}});
        const BarViewServices views{model(), controller_->state(), *launcher_};
        controller_->setContentFactory(
            [views](const Uuid& id, bool) -> QWidget* { return new BarView(views, id); });
        Uuid row;
        model().editSettings([&](AppSettings& settings) {
            settings.bars.showRows = true;
            row = settings.bars.rows().front().id;
        });
        controller_->start();
        return row;
    }
    BarView* viewOf(const Uuid& row) {
        BarPanel* panel = controller_->panel(row);
        return panel ? qobject_cast<BarView*>(panel->content()) : nullptr;
    }

    QTemporaryDir preferences_;
    QProcess dock_;
    std::unique_ptr<X11DockPlace> place_;
    std::unique_ptr<QtScreenSource> screens_;
    X11WindowScanner scanner_;
    MemoryPointerState pointer_;
    MemoryWorkspace workspace_;
    std::unique_ptr<X11PointerState> realPointer_;  // for the cases that drag with the pointer
    std::unique_ptr<BarController> controller_;
    std::unique_ptr<BarLauncher> launcher_;
};

TEST_F(PanelsX11Test, rowsStandAboveTheDocksStripAndHideOverAFullScreenWindow) {
    std::vector<Uuid> rows;
    model().editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        settings.bars.addRow(std::nullopt);
        for (const BarRow& row : settings.bars.rows()) rows.push_back(row.id);
    });
    controller_->start();
    ASSERT_TRUE(waitFor([&] {
        return x_.frameOf(windowOf(rows[0])) == QRect(420, 900 - 75 - 64, 600, 64) &&
               x_.frameOf(windowOf(rows[1])) == QRect(420, 900 - 143 - 64, 600, 64);
    })) << x_.frameOf(windowOf(rows[0])).y();
    EXPECT_TRUE(x_.viewable(windowOf(rows[0])));

    // This process's own full-screen window hides nothing.
    QWidget own;
    own.setGeometry(0, 0, 1440, 900);
    own.show();
    QCoreApplication::processEvents();
    controller_->tick();
    EXPECT_TRUE(x_.viewable(windowOf(rows[0])));
    own.hide();

    const qint64 other = QCoreApplication::applicationPid() + 100000;
    const xcb_window_t cover = x_.window(other, {0, 0, 1440, 900});
    ASSERT_TRUE(waitFor([&] {
        controller_->tick();
        return !x_.viewable(windowOf(rows[0])) && !x_.viewable(windowOf(rows[1]));
    }));
    x_.destroy(cover);
    ASSERT_TRUE(waitFor([&] {
        controller_->tick();
        return x_.viewable(windowOf(rows[0])) && x_.viewable(windowOf(rows[1]));
    }));
}

// A row of six app tiles, two of them running, drawn by the real views in a real panel above
// the stand-in Dock and read back from the X server: the badge, every icon and exactly the two
// running dots are on screen.
TEST_F(PanelsX11Test, aRowShowsItsTilesIconsAndRunningDots) {
    const std::vector<QColor> colours = {Qt::red,  Qt::green,   Qt::blue,
                                         Qt::cyan, Qt::magenta, Qt::yellow};
    auto icons = std::make_shared<MemoryFileIcons>();
    std::vector<PlistValue> tiles;
    std::vector<AppBundle> bundles;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const QString name = QStringLiteral("App%1").arg(i);
        const QString path = preferences_.path() + QStringLiteral("/") + name + ".app";
        ASSERT_TRUE(QDir().mkpath(path));
        QPixmap square(64, 64);
        square.fill(colours[i]);
        icons->setIcon(path, QIcon(square));
        const QString identifier = QStringLiteral("com.example.") + name;
        bundles.push_back({path, identifier, name, name, {}, true});
        workspace_.install(bundles.back());
        tiles.push_back(
            DockTile::app(name.toStdString(), path.toStdString(), identifier.toStdString()));
    }
    TileIcons::install(std::make_shared<TileIcons>(icons));
    workspace_.launch(bundles[1]);
    workspace_.launch(bundles[4]);
    addProfileTo(model(), "Six", DockLayout::make(tiles, {}, 48.0));

    const Uuid row = showRowOfViews();
    BarView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = viewOf(row);
        return view && x_.viewable(windowOf(row)) && view->content()->tiles().size() == 6 &&
               x_.frameOf(windowOf(row)).size() == view->sizeHint() &&
               controller_->state().running().size() == 2;
    }));
    const QColor accent = view->palette().color(QPalette::Highlight);
    const std::vector<BarTile*> shown = view->content()->tiles();
    const int edge = static_cast<int>(view->content()->iconEdge());
    auto iconOf = [&](std::size_t i) {
        return QRect(shown[i]->mapTo(view, QPoint(0, 0)), QSize(edge, edge));
    };
    // The row's paints reach the server a while after it is mapped: wait until they show.
    QImage picture;
    waitFor([&] {
        picture = WindowPicture::grab(windowOf(row));
        if (picture.size() != view->sizeHint()) return false;
        if (PixelColours::countNear(picture, picture.rect(), accent) < 100) return false;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (PixelColours::countNear(picture, iconOf(i), colours[i]) < edge * edge / 2) {
                return false;
            }
        }
        return true;
    });
    TileIcons::install(nullptr);
    if (const char* keep = std::getenv("QUORVEL_X11_ROW_PICTURE")) picture.save(keep);
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.size(), view->sizeHint());

    const QRect whole = picture.rect();
    EXPECT_GE(PixelColours::countNear(picture, whole, accent), 100) << "no badge";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(PixelColours::countNear(picture, iconOf(i), colours[i]), edge * edge / 2)
            << "icon " << i << " is not drawn";
        // The dot is dark on the light material; a clear dot leaves the material alone.
        const QRect dot =
            shown[i]->dotRect().toAlignedRect().translated(shown[i]->mapTo(view, QPoint(0, 0)));
        int dark = 0;
        for (int y = dot.top(); y <= dot.bottom(); ++y) {
            for (int x = dot.left(); x <= dot.right(); ++x) {
                if (qGray(picture.pixel(x, y)) < 120) ++dark;
            }
        }
        const bool running = i == 1 || i == 4;
        if (running) {
            EXPECT_GE(dark, 4) << "tile " << i << " lacks its running dot";
        } else {
            EXPECT_EQ(dark, 0) << "tile " << i << " shows a dot";
        }
    }
}

// A real drag with the pointer, from one tile of a row to another, through the X server's drag
// and drop; the controller reads the real pointer, so its tick sees the button held throughout.
TEST_F(PanelsX11Test, aTileDraggedWithThePointerOntoAnotherTileIsStoredInItsNewPlace) {
    const Uuid profile = addProfile("Work", layoutOf({"A", "B", "C", "D", "E", "F"}));
    realPointer_ = std::make_unique<X11PointerState>();
    controller_ = std::make_unique<BarController>(
        model(), BarController::Services{*screens_, scanner_, *realPointer_,
                                         [this] { return &workspace_; }});
    const Uuid row = showRowOfViews();
    auto tiles = [&]() -> std::vector<BarTile*> {
        BarView* view = viewOf(row);
        return view ? view->content()->tiles() : std::vector<BarTile*>();
    };
    ASSERT_TRUE(waitFor([&] {
        // Where the server has put the row, so the pointer lands on the tiles it aims at.
        return x_.viewable(windowOf(row)) && tiles().size() == 6 && tiles()[0]->isVisible() &&
               x_.frameOf(windowOf(row)).topLeft() == tiles()[0]->window()->geometry().topLeft();
    }));

    // B, pressed and carried over C and D onto E, then let go.
    auto at = [&](std::size_t i) {
        const QPoint point = tiles()[i]->mapToGlobal(tiles()[i]->rect().center());
        return std::pair(QString::number(point.x()), QString::number(point.y()));
    };
    const auto [fromX, fromY] = at(1);
    QStringList steps = {"mousemove", fromX, fromY, "sleep", "0.2", "mousedown", "1"};
    for (std::size_t i = 1; i <= 4; ++i) {
        const auto [x, y] = at(i);
        steps << "sleep"
              << "0.15"
              << "mousemove" << QString::number(x.toInt() + 12) << y;
    }
    const auto [toX, toY] = at(4);
    steps << "sleep"
          << "0.15"
          << "mousemove" << toX << toY << "sleep"
          << "0.3"
          << "mouseup"
          << "1";
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), steps);
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 15000));
    const std::vector<std::string> moved = {"A", "C", "D", "E", "B", "F"};
    auto labels = [&](const DockLayout& layout) {
        std::vector<std::string> result;
        for (const DockTile& tile : layout.apps()) result.push_back(tile.label);
        return result;
    };
    ASSERT_TRUE(waitFor([&] {
        return labels(model().library().profile(profile)->layout) == moved;
    })) << testing::PrintToString(labels(model().library().profile(profile)->layout));
    EXPECT_FALSE(controller_->state().dragging());

    // The library file holds the new order once the save is due.
    clock_->advance(std::chrono::milliseconds(600));
    const ProfileLibrary stored = LibraryFile(libraryPath()).load();
    ASSERT_NE(stored.profile(profile), nullptr);
    EXPECT_EQ(labels(stored.profile(profile)->layout), moved);
}

}  // namespace
}  // namespace quorvel::test

// The profiles window as the application opens it, drawn by a real X server: a window opener
// with the application's registry and menus, the shared model over a temporary home with one seeded
// profile, and the picture read back from the server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "app/commands/AppCommands.h"
#include "app/model/AppModel.h"
#include "app/model/QtClock.h"
#include "app/shell/ActivationState.h"
#include "app/shell/AppWindows.h"
#include "app/shell/WindowRegistry.h"
#include "app/windows/MainView.h"
#include "app/windows/ProfileDetailView.h"
#include "app/windows/ProfileList.h"
#include "app/windows/ProfileRowDelegate.h"
#include "app/wiring/ProfilesWindows.h"
#include "app/wiring/SystemServices.h"
#include "core/dock/DockTile.h"
#include "core/profiles/LibraryFile.h"
#include "core/switching/SystemDockPreferences.h"
#include "platform/IconTheme.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/PixelColours.h"
#include "tests/support/TempHome.h"
#include "tests/support/WindowManager.h"
#include "tests/support/WindowPicture.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// The opener main() makes, as the application does.
AppWindows* opener = nullptr;

DockLayout seededLayout() {
    std::vector<PlistValue> apps;
    for (const char* name : {"Finder", "Mail", "Notes"}) {
        apps.push_back(DockTile::app(name, std::string("/Applications/") + name + ".app",
                                     std::string("com.example.") + name));
    }
    return DockLayout::make(apps, {}, 48.0);
}

// The number of different colours inside `rect`, counted up to `enough`.
int colours(const QImage& image, const QRect& rect, int enough = 16) {
    std::set<QRgb> seen;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            seen.insert(image.pixel(x, y) & 0xffffff);
            if (static_cast<int>(seen.size()) >= enough) return enough;
        }
    }
    return static_cast<int>(seen.size());
}

QRect onScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The on-screen rectangle of the mapped top-level window of process `pid` titled `title`, found
// on the X server (there is no window manager, so top-levels are children of the root).
std::optional<QRect> findWindow(qint64 pid, const QByteArray& title) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    std::optional<QRect> found;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    const int count = tree ? xcb_query_tree_children_length(tree) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for (int index = 0; index < count && !found; ++index) {
        const xcb_window_t window = children[index];
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) continue;
        xcb_get_property_reply_t* owner = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                          *static_cast<const uint32_t*>(xcb_get_property_value(owner)) == pid;
        std::free(owner);
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
            nullptr);
        const bool titled =
            name && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                               xcb_get_property_value_length(name)) == title;
        std::free(name);
        if (!ours || !titled) continue;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry) found = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        std::free(geometry);
    }
    std::free(tree);
    xcb_disconnect(connection);
    return found;
}

TEST(ProfilesWindowX11, TheApplicationOpensTheProfilesWindowWithItsSidebarAndDetailColumn) {
    // Without a tray the application opens its profiles window at launch.
    QProcess application;
    application.setProgram(QStringLiteral(QUORVEL_EXECUTABLE));
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start();
    ASSERT_TRUE(application.waitForStarted(5000));
    std::optional<QRect> frame;
    QElapsedTimer waited;
    waited.start();
    while (!frame && waited.elapsed() < 20000 && application.state() == QProcess::Running) {
        QTest::qWait(100);
        frame = findWindow(application.processId(), "Quorvel");
    }
    // Its first paints reach the server a while after it is mapped: wait until the sidebar and
    // the detail column show something.
    QImage picture;
    const auto sidebarOf = [](const QRect& window) {
        return QRect(window.left() + 4, window.top() + 80, 200, window.height() - 90);
    };
    const auto detailOf = [](const QRect& window) {
        return QRect(window.left() + 300, window.top() + 80, window.width() - 310,
                     window.height() - 90);
    };
    if (frame) {
        (void)QTest::qWaitFor(
            [&] {
                picture = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return colours(picture, sidebarOf(*frame)) >= 8 &&
                       colours(picture, detailOf(*frame)) >= 8;
            },
            30000);
    }
    application.terminate();
    if (!application.waitForFinished(5000)) {
        application.kill();
        application.waitForFinished(2000);
    }
    ASSERT_TRUE(frame) << "no profiles window appeared";
    if (const char* keep = std::getenv("QUORVEL_X11_APP_PICTURE")) picture.copy(*frame).save(keep);

    EXPECT_GE(frame->width(), 760);
    EXPECT_GE(frame->height(), 480);
    EXPECT_GT(colours(picture, *frame, 2), 1) << "the window is blank";
    // Below the menu and tool bars: the sidebar (at least 220 points wide) with the seeded
    // profile's row, and the detail column beside it.
    const QRect sidebar = sidebarOf(*frame);
    const QRect detail = detailOf(*frame);
    EXPECT_GE(colours(picture, sidebar), 8) << "the sidebar shows nothing";
    EXPECT_GE(colours(picture, detail), 8) << "the detail column shows nothing";
}

TEST(ProfilesWindowX11, TheWindowShowsTheSidebarAndTheDetailPane) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    AppModel& model = AppModel::shared();
    model.load();
    ASSERT_EQ(model.library().count(), 1u) << "the seeded library was not read";
    model.setSelection(model.library().profiles.front().id);

    opener->openAppWindow(QStringLiteral("main"));
    AppWindow* window = opener->window(QStringLiteral("main"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    auto* view = qobject_cast<MainView*>(window->content());
    ASSERT_TRUE(view) << "the main window shows no profiles window";
    // Let queued refreshes and the first paints reach the server.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(view->detail()->nameField()->text(), "Seeded Work");

    QScreen* screen = window->screen();
    const QImage picture = screen->grabWindow(0).toImage();
    ASSERT_FALSE(picture.isNull());
    const QRect frame = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (const char* keep = std::getenv("QUORVEL_X11_PICTURE")) picture.copy(frame).save(keep);

    EXPECT_GT(colours(picture, frame, 2), 1) << "the window is blank";
    const QRect sidebar = onScreen(view->list()->viewport());
    const QRect detail = onScreen(view->detail()->viewport());
    ASSERT_TRUE(sidebar.isValid() && detail.isValid());
    EXPECT_FALSE(sidebar.intersects(detail));
    EXPECT_GE(sidebar.width(), 200);
    EXPECT_GE(detail.width(), 400);
    // The seeded profile's row (symbol, name, count, "Now" badge) draws more than a background.
    EXPECT_GE(colours(picture, sidebar), 8) << "the sidebar shows nothing";
    EXPECT_GE(colours(picture, detail), 8) << "the detail pane shows nothing";

    window->close();
    QCoreApplication::processEvents();
}

// With a window manager, as on a desktop: the selected row's name and caption are in the
// highlighted-text colour on the selection, with nothing left in the normal text colour.
TEST(ProfilesWindowX11, TheSelectedRowIsReadableOnTheSelectionColour) {
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox did not take over";

    AppModel& model = AppModel::shared();
    model.load();
    ASSERT_GE(model.library().count(), 1u);
    const Uuid id = model.library().profiles.front().id;
    model.setSelection(id);
    opener->openAppWindow(QStringLiteral("main"));
    AppWindow* window = opener->window(QStringLiteral("main"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    auto* view = qobject_cast<MainView*>(window->content());
    ASSERT_TRUE(view);
    view->list()->setFocus();
    for (int round = 0; round < 15; ++round) {
        QCoreApplication::processEvents();
        QTest::qWait(40);
    }
    const QImage picture = WindowPicture::grab(static_cast<std::uint32_t>(window->winId()));
    if (const char* keep = std::getenv("QUORVEL_X11_SELECTED_PICTURE")) picture.save(keep);
    const int row = view->list()->rowOf(id);
    ASSERT_GE(row, 0);
    ASSERT_FALSE(picture.isNull());

    const QPalette& colours = view->list()->palette();
    const QColor text = colours.color(QPalette::Text);
    const QColor selectedText = colours.color(QPalette::HighlightedText);
    // The rows are drawn, not widgets: their parts are where the delegate draws them.
    const ProfileRowDelegate::Parts parts = view->list()->rowParts(row);
    const QPoint viewport = view->list()->viewport()->mapTo(window, QPoint(0, 0));
    for (const auto& [part, place] : {std::pair{"name", parts.name}, {"caption", parts.caption}}) {
        ASSERT_FALSE(place.isEmpty()) << part;
        const QRect area = place.translated(viewport);
        EXPECT_GT(PixelColours::countNear(picture, area, selectedText, 60), 5) << part;
        EXPECT_EQ(PixelColours::countNear(picture, area, text, 90), 0)
            << part << " keeps the normal colour";
    }
    window->close();
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace quorvel::test

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Everything the application reads or writes lives in a temporary home.
    quorvel::test::TempHome home(
        std::vector<std::pair<std::string, std::string>>{{"XDG_RUNTIME_DIR", "runtime"}});
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    home.environment().set("QT_QPA_PLATFORM", "xcb");

    using namespace quorvel;
    const DockLayout layout = test::seededLayout();
    SystemDockPreferences().write(layout.values, {});
    ProfileLibrary library;
    library.add(Profile(Uuid::random(), "Seeded Work", "briefcase", layout, 700000000.0));
    LibraryFile::inApplicationSupport("Quorvel").save(library);

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    IconTheme::ensure();
    // The model and the windows as the application makes them.
    AppModel model(SystemServices::make(std::make_shared<QtClock>()), test::completedPorts());
    AppModel::setShared(&model);
    ActivationState activation;
    WindowRegistry registry;
    AppWindows windows(activation, registry);
    AppCommands commands(model, {});
    installProfilesWindows(registry, model, commands);
    test::opener = &windows;

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

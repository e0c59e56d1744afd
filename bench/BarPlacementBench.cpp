// The placement pass of the rows and bars over unchanged screens (offscreen, real panels), and a
// cycle of eight ticks (one re-reads the Dock for the mirror bar), next to a bare Qt loop that
// only reads the screens and the panels' frames; and the on-screen window
// scan with 50 client windows on an X server (DISPLAY), next to reading the same windows one
// request at a time. Prints medians and ratios.

#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/bars/BarController.h"
#include "app/bars/BarPlaceholder.h"
#include "app/bars/WindowScan.h"
#include "app/model/AppModel.h"
#include "bench/BenchModel.h"
#include "bench/MedianTime.h"
#include "platform/X11WindowScanner.h"
#include "platform/fake/MemoryPointerState.h"
#include "platform/fake/MemoryScreenSource.h"
#include "platform/fake/MemoryWindowScanner.h"

namespace quorvel {
namespace {

void placementPass() {
    bench::BenchModel made;
    AppModel& model = made.model();
    model.load();

    ScreenInfo second = MemoryScreenSource::screen("Second", {1440, -180, 1920, 1080});
    MemoryScreenSource screens({MemoryScreenSource::screen("Main", {0, 0, 1440, 900}, 71), second});
    MemoryWindowScanner windows;
    std::vector<ScannedWindow> list(20);
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].pid = 1000 + static_cast<qint64>(i);
        list[i].bounds = {10.0 * i, 20, 800, 600};
    }
    windows.setWindows(list);
    MemoryPointerState pointer;
    BarController bars(model, {screens, windows, pointer, {}});
    bars.setContentFactory([](const Uuid&, bool) { return new BarPlaceholder(QSize(600, 64)); });
    bars.refreshDisplays();
    const std::vector<ConnectedDisplay> displays = bars.state().displays();
    model.editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        for (int row = 0; row < 3; ++row) settings.bars.addRow(std::nullopt);
        settings.bars.updateDisplay(displays[1], displays,
                                    [](DisplayBar& bar) { bar.mode = DisplayBarMode::mirror; });
    });
    bars.start();
    QCoreApplication::processEvents();
    const int updates = bars.windowUpdates();

    const double pass = bench::medianMicros(2000, [&] { bars.place(); });
    const std::vector<BarPanel*> panels = bars.visiblePanels();
    const double bare = bench::medianMicros(2000, [&] {
        QRect sum;
        for (QScreen* screen : QGuiApplication::screens()) {
            sum |= screen->geometry();
            sum |= screen->availableGeometry();
        }
        for (BarPanel* panel : panels) sum |= panel->geometry();
        volatile int sink = sum.width();
        (void)sink;
    });
    // Eight ticks are two seconds of the timer: the Dock is read once among them.
    const double cycle = bench::medianMicros(250, [&] {
        for (int tick = 0; tick < 8; ++tick) bars.tick();
    });
    std::printf(
        "placement pass, 3 rows and a mirror bar, unchanged: median %.1f us, window updates %d; "
        "eight ticks (one Dock read): median %.1f us, %.4f %% of one core at four ticks a "
        "second; bare Qt reads of screens and frames: median %.2f us; ratios %.1f and %.1f\n",
        pass, bars.windowUpdates() - updates, cycle, cycle / 2e6 * 100, bare, pass / bare,
        cycle / 8 / bare);
}

void windowScan() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::printf("window scan: no X server (set DISPLAY, e.g. under xvfb-run)\n");
        xcb_disconnect(connection);
        return;
    }
    xcb_ewmh_connection_t ewmh;
    xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr);
    const xcb_window_t root = ewmh.screens[0]->root;
    std::vector<xcb_window_t> created;
    for (int i = 0; i < 50; ++i) {
        const xcb_window_t id = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, id, root, static_cast<int16_t>(i * 5),
                          20, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                          nullptr);
        xcb_ewmh_set_wm_pid(&ewmh, id, 50000 + static_cast<uint32_t>(i));
        xcb_map_window(connection, id);
        created.push_back(id);
    }
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    X11WindowScanner scanner({}, [] { return ScreenCoordinates(QRect(0, 0, 1440, 900)); });
    std::size_t seen = 0;
    const double scan =
        bench::medianMicros(300, [&] { seen = scanWindows(scanner).windowBounds.size(); });
    // The same facts asked one window at a time: a round trip per request.
    const double oneByOne = bench::medianMicros(100, [&] {
        for (xcb_window_t window : created) {
            uint32_t pid = 0;
            xcb_ewmh_get_wm_pid_reply(&ewmh, xcb_ewmh_get_wm_pid(&ewmh, window), &pid, nullptr);
            std::free(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, window), nullptr));
            std::free(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        }
    });
    const double roundTrip = bench::medianMicros(300, [&] {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    });
    std::printf(
        "window scan, %zu client windows: median %.0f us; one request at a time: median "
        "%.0f us (ratio %.2f); one round trip: median %.0f us (scan = %.1f round trips)\n",
        seen, scan, oneByOne, scan / oneByOne, roundTrip, scan / roundTrip);
    xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(connection);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    // The pass runs on real panels; they need no screen of their own.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    quorvel::placementPass();
    quorvel::windowScan();
    return 0;
}

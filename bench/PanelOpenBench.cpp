// How long the menu-bar panel takes from the click (the call that shows it) until it is painted,
// with 8 profiles and with 200 profiles of 40 tiles over a 60-tile Dock whose apps are not
// installed, next to a plain Qt popup of nine rows in the same run. Prints medians and ratios.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/model/AppModel.h"
#include "app/panel/PanelWindow.h"
#include "bench/LibraryFixture.h"
#include "core/switching/BackupShelf.h"
#include "platform/BundleDirectory.h"
#include "platform/SystemLocator.h"
#include "platform/fake/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr int runs = 25;

struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Milliseconds from `show` until `window` has painted, the median of `runs` openings.
template <typename Show>
double openTime(QWidget& window, Show show) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        watch.painted = false;
        QElapsedTimer timer;
        timer.start();
        show();
        while (!watch.painted) QCoreApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        window.hide();
        QCoreApplication::processEvents();
    }
    window.removeEventFilter(&watch);
    return bench::median(times);
}

double plainPopup() {
    QWidget popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(&popup);
    for (int i = 0; i < 9; ++i) layout->addWidget(new QPushButton(QStringLiteral("Row %1").arg(i)));
    return openTime(popup, [&] {
        popup.move(700, 30);
        popup.show();
    });
}

double panel(const ProfileLibrary& library, const test::TempFolder& folder) {
    auto clock = std::make_shared<ManualClock>();
    auto preferences = std::make_shared<MemoryDockPreferences>(bench::dockDomain(60));
    auto applications = std::make_shared<BundleDirectory>(
        QStringList{QString::fromStdString((folder / "Applications").string())});
    auto locator = std::make_shared<SystemLocator>(applications);
    AppModel::Services services;
    services.locator = locator;
    services.switcher = std::make_shared<Quorveler>(preferences, BackupShelf(folder / "Backups"),
                                                    locator, [clock] { return clock->now(); });
    ModelPorts ports;
    ports.clock = clock;
    AppModel model(std::move(services), test::completedPorts(ports));
    model.load();
    model.setLibrary(library);
    MenuPanel::Actions actions;
    actions.openWindow = [](const QString&) {};
    actions.quit = [] {};
    PanelWindow window(model, actions);
    return openTime(window, [&] { window.showAt(QRect(700, 0, 22, 22)); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::TempFolder folder;
    qputenv("XDG_CONFIG_HOME", (folder / "config").c_str());
    qputenv("XDG_DATA_HOME", (folder / "data").c_str());
    std::filesystem::create_directories(folder / "Applications");
    // A folder changed within the last moments is listed again at each lookup; let it settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    QApplication application(argc, argv);

    const double plain = plainPopup();
    const double small = panel(bench::libraryOf(8, 40), folder);
    const double large = panel(bench::libraryOf(200, 40), folder);
    std::printf(
        "medians, click to painted: plain popup of 9 rows %.1f ms; panel with 8 profiles "
        "%.1f ms, with 200 x 40 %.1f ms\n",
        plain, small, large);
    std::printf("ratio panel / plain popup: 8 profiles %.2f, 200 x 40 %.2f\n", small / plain,
                large / plain);
    return 0;
}

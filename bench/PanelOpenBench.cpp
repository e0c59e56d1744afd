// How long the tray's openings take from the click (the call that shows a window) until it is
// painted, on the X server of DISPLAY (a real window system, never offscreen): the menu-bar
// panel with 8 profiles, with 200 profiles of 40 tiles over a 60-tile Dock whose apps are not
// installed and with 4,000 profiles, and the profiles window opened later ("Manage Profiles…")
// with 8 and with 4,000 profiles, next to the anchor: a plain Qt popup of nine rows. Bad input
// rides along: profiles of 0 and of 500 tiles, names as long as the library allows, and 4,000
// profiles of all of these mixed. The panel with 200 x 40 profiles also opens without its idle
// work ahead (PanelWarmUp), which is what that work buys.
//
// Each side runs in a process of its own, so that its first opening pays what a first opening
// pays in the program; the sides take turns, round after round. Each process measures its first
// opening and the median of its later ones, and its proportional memory (PSS) before the first
// click and after the openings: the idle work ahead takes early what the first opening would take
// anyway. Prints the medians over the rounds and the ratios to the popup of the same run.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/panel_open_bench [rounds]
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/model/AppModel.h"
#include "app/panel/PanelWarmUp.h"
#include "app/panel/PanelWindow.h"
#include "app/windows/MainView.h"
#include "bench/LibraryFixture.h"
#include "bench/ProportionalMemory.h"
#include "core/switching/BackupShelf.h"
#include "platform/BundleDirectory.h"
#include "platform/SystemLocator.h"
#include "platform/fake/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace quorvel;

// QUORVEL_BENCH_LATER_OPENS sets another count, for a profile of the later openings.
int laterOpens() {
    const char* count = std::getenv("QUORVEL_BENCH_LATER_OPENS");
    return count ? std::max(1, std::atoi(count)) : 15;
}

// Runs the event loop for `ms` milliseconds, asleep while it has nothing to do.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sees `window` on screen with its content: its first expose handled (an expose paints what is
// out of date and puts the window's picture on screen at once; a window shown again unchanged
// is put back on screen without a paint event of its own). Watches the whole application from
// before the show, as the expose may be delivered while the show is still under way.
struct ShownWatch : QObject {
    std::vector<QObject*> exposed;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            exposed.push_back(watched);
        }
        return false;
    }
    bool shown(const QWidget* window) const {
        return std::find(exposed.begin(), exposed.end(), window->windowHandle()) != exposed.end();
    }
};

// Milliseconds from `show` until `window` is on screen, painted.
template <typename Show>
double openOnce(QWidget*& window, Show show) {
    ShownWatch watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    show();
    // The expose event was handled by the time processEvents returned.
    while (!watch.shown(window)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&watch);
    return elapsed;
}

struct Openings {
    double first = 0, later = 0;         // ms
    double beforeMiB = 0, afterMiB = 0;  // PSS before the first click and after the openings
};

// The first opening, then the median of the later ones; `show` makes the window when needed.
template <typename Show>
Openings openings(QWidget*& window, Show show) {
    const double before = bench::proportionalMiB(::getpid());
    const double first = openOnce(window, show);
    std::vector<double> later;
    for (int i = 0, count = laterOpens(); i < count; ++i) {
        window->hide();
        // The closing settles as between two clicks of a user.
        runFor(30);
        later.push_back(openOnce(window, show));
    }
    window->hide();
    return {first, bench::median(later), before, bench::proportionalMiB(::getpid())};
}

// The mixed library of bad input: most profiles of 40 tiles, a third of none, one in a thousand
// of 500, every name as long as the library allows.
ProfileLibrary oddLibrary(int profiles) {
    ProfileLibrary made = bench::libraryOf(profiles, [](int i) {
        return i % 1000 == 1 ? 500 : i % 3 == 0 ? 0 : 40;
    });
    for (std::size_t i = 0; i < made.profiles.size(); ++i) {
        made.profiles[i].name = bench::longName(static_cast<int>(i));
    }
    return made;
}

// The same library as the program keeps it, with names cut to the length the library allows;
// `tiles` below 0: the odd library.
ProfileLibrary library(int profiles, int tiles, bool longNames) {
    ProfileLibrary made =
        tiles < 0 ? oddLibrary(profiles) : bench::libraryOf(profiles, tiles == 0 ? 40 : tiles);
    // The symbols a user picks, in turn, as a library's rows show them.
    const char* symbols[] = {"briefcase",  "graduationcap", "play.tv",    "gamecontroller",
                             "paintbrush", "house",         "music.note", "hammer",
                             "book",       "airplane",      "star",       "dock.rectangle"};
    for (std::size_t i = 0; i < made.profiles.size(); ++i) {
        made.profiles[i].symbol = symbols[i % std::size(symbols)];
    }
    if (tiles == 0) {
        for (Profile& profile : made.profiles) profile.layout = DockLayout::make({}, {});
    }
    if (longNames) {
        for (Profile& profile : made.profiles) {
            profile.name = Profile::clean(profile.name + " " + std::string(80, 'W'));
        }
    }
    return made;
}

struct Model {
    std::unique_ptr<AppModel> model;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

Model model(const std::filesystem::path& folder, const ProfileLibrary& profiles) {
    auto preferences = std::make_shared<MemoryDockPreferences>(bench::dockDomain(60));
    auto applications = std::make_shared<BundleDirectory>(
        QStringList{QString::fromStdString((folder / "Applications").string())});
    auto locator = std::make_shared<SystemLocator>(applications);
    Model made;
    AppModel::Services services;
    services.locator = locator;
    services.switcher =
        std::make_shared<Quorveler>(preferences, BackupShelf(folder / "Backups"), locator,
                                    [clock = made.clock] { return clock->now(); });
    ModelPorts ports;
    ports.clock = made.clock;
    made.model = std::make_unique<AppModel>(std::move(services), test::completedPorts(ports));
    made.model->load();
    made.model->setLibrary(profiles);
    return made;
}

// Lets the idle turns that follow a change run, as they would before a user's click.
void idle(const PanelWarmUp* warmUp) {
    runFor(200);
    while (warmUp && warmUp->pending()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

Openings popup() {
    auto* made = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(made);
    for (int i = 0; i < 9; ++i) layout->addWidget(new QPushButton(QStringLiteral("Row %1").arg(i)));
    idle(nullptr);
    QWidget* window = made;
    return openings(window, [made] {
        made->move(700, 30);
        made->show();
    });
}

// The panel's window after the idle work that follows the library's load in the program; with
// `warm` false, as the program would be without that work: made on the first click.
PanelWindow& warmedPanel(Model& made, bool warm = true) {
    PanelWindow* panelWindow = nullptr;
    MenuPanel::Actions actions;
    actions.openWindow = [](const QString&) {};
    actions.quit = [] {};
    PanelWarmUp warmUp(
        *made.model,
        [&]() -> PanelWindow& {
            if (!panelWindow) panelWindow = new PanelWindow(*made.model, actions);
            return *panelWindow;
        },
        [] { return true; });
    if (warm) warmUp.request();
    idle(&warmUp);
    if (!panelWindow) panelWindow = new PanelWindow(*made.model, actions);
    return *panelWindow;
}

Openings panel(const std::filesystem::path& folder, const ProfileLibrary& shown, bool warm) {
    Model made = model(folder, shown);
    PanelWindow* panelWindow = warm ? &warmedPanel(made) : nullptr;
    if (!warm) idle(nullptr);
    QWidget* window = panelWindow;
    return openings(window, [&] {
        if (!panelWindow) {
            MenuPanel::Actions actions;
            actions.openWindow = [](const QString&) {};
            actions.quit = [] {};
            panelWindow = new PanelWindow(*made.model, actions);
            window = panelWindow;
        }
        panelWindow->showAt(QRect(700, 0, 22, 22));
    });
}

// The profiles window as the window opener makes it on its first opening.
Openings profilesWindow(const std::filesystem::path& folder, const ProfileLibrary& shown) {
    Model made = model(folder, shown);
    // The idle work the tray's side does after the library loads, as in the program.
    warmedPanel(made);
    QMainWindow* mainWindow = nullptr;
    QWidget* window = nullptr;
    return openings(window, [&] {
        if (!mainWindow) {
            mainWindow = new QMainWindow;
            mainWindow->resize(980, 640);
            mainWindow->setCentralWidget(new MainView(*made.model));
            window = mainWindow;
        }
        mainWindow->show();
    });
}

struct Side {
    const char* name;
    const char* kind;  // "popup", "panel" or "window"
    int profiles = 0;
    int tiles = 0;  // -1: the odd library
    bool longNames = false;
    bool warm = true;  // the panel's idle work done before the first click
};

const Side sides[] = {
    {"plain popup of 9 rows", "popup"},
    {"panel, 8 profiles", "panel", 8, 40},
    {"panel, 200 x 40", "panel", 200, 40},
    {"panel, 200 x 40, no warm-up", "panel", 200, 40, false, false},
    {"panel, 4000 x 40", "panel", 4000, 40},
    {"panel, 200 x 0", "panel", 200, 0},
    {"panel, 200 x 500", "panel", 200, 500},
    {"panel, 4000 x 40, longest names", "panel", 4000, 40, true},
    {"panel, 4000 odd (0/40/500 tiles)", "panel", 4000, -1},
    {"profiles window, 8 profiles", "window", 8, 40},
    {"profiles window, 4000 x 40", "window", 4000, 40},
    {"profiles window, 200 x 500", "window", 200, 500},
    {"profiles window, 4000 x 40, longest names", "window", 4000, 40, true},
};

int runSide(int argc, char** argv, const Side& side, const std::filesystem::path& folder) {
    QApplication application(argc, argv);
    Openings times;
    if (std::strcmp(side.kind, "popup") == 0) {
        times = popup();
    } else {
        const ProfileLibrary shown = library(side.profiles, side.tiles, side.longNames);
        times = std::strcmp(side.kind, "panel") == 0 ? panel(folder, shown, side.warm)
                                                     : profilesWindow(folder, shown);
    }
    std::printf("%.3f %.3f %.2f %.2f\n", times.first, times.later, times.beforeMiB, times.afterMiB);
    return 0;
}

// Runs one side in a process of its own; its openings, or nothing.
std::optional<Openings> spawnSide(std::size_t index, const std::filesystem::path& folder) {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return std::nullopt;
    const std::string command = std::string("'") + self + "' --side " + std::to_string(index) +
                                " '" + folder.string() + "'";
    FILE* output = ::popen(command.c_str(), "r");
    if (!output) return std::nullopt;
    Openings times;
    const int read = std::fscanf(output, "%lf %lf %lf %lf", &times.first, &times.later,
                                 &times.beforeMiB, &times.afterMiB);
    if (::pclose(output) != 0 || read != 4) return std::nullopt;
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--side") == 0) {
        const std::size_t index = std::strtoul(argv[2], nullptr, 10);
        if (index >= std::size(sides)) return 2;
        const std::filesystem::path folder = argv[3];
        qputenv("XDG_CONFIG_HOME", (folder / "config").c_str());
        qputenv("XDG_DATA_HOME", (folder / "data").c_str());
        qputenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str());
        int qtArgc = 1;
        return runSide(qtArgc, argv, sides[index], folder);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") || (platform && std::strcmp(platform, "xcb") != 0)) {
        std::fprintf(stderr, "Needs an X server (DISPLAY) and Qt's xcb platform.\n");
        return 2;
    }
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 5;
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "Applications");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    // A folder changed within the last moments is listed again at each lookup; let it settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    std::map<std::size_t, std::vector<double>> first, later, before, after;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < std::size(sides); ++k) {
            const std::size_t index = (k + static_cast<std::size_t>(round)) % std::size(sides);
            const auto times = spawnSide(index, folder.path());
            if (!times) {
                std::fprintf(stderr, "%s did not open\n", sides[index].name);
                return 1;
            }
            first[index].push_back(times->first);
            later[index].push_back(times->later);
            before[index].push_back(times->beforeMiB);
            after[index].push_back(times->afterMiB);
        }
    }
    const double anchorFirst = bench::median(first[0]);
    const double anchorLater = bench::median(later[0]);
    std::printf("medians of %d rounds, click to painted (first opening / later openings):\n",
                rounds);
    for (std::size_t index = 0; index < std::size(sides); ++index) {
        const double one = bench::median(first[index]);
        const double more = bench::median(later[index]);
        std::printf("  %-42s %7.1f ms / %6.1f ms   ratio to the popup %5.2f / %5.2f\n",
                    sides[index].name, one, more, one / anchorFirst, more / anchorLater);
    }
    std::printf(
        "proportional memory of the side's process before its first opening / after its "
        "openings:\n");
    for (std::size_t index = 0; index < std::size(sides); ++index) {
        std::printf("  %-42s %6.1f MiB / %6.1f MiB\n", sides[index].name,
                    bench::median(before[index]), bench::median(after[index]));
    }
    return 0;
}

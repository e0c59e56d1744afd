// Opening the settings window on the General tab with 500 backups, up to its first painted
// frame, and switching between its tabs; next to a bare Qt window that paints 500 labels.
// Runs offscreen: QT_QPA_PLATFORM=offscreen build/bench/settings_window_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <fstream>

#include "app/model/AppModel.h"
#include "app/settings/SettingsTabStore.h"
#include "app/settings/SettingsView.h"
#include "platform/fake/MemoryDockPreferences.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/MemoryWindowOpener.h"

namespace quorvel {
namespace {

struct Setting {
    QTemporaryDir home;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<AppModel> model;
    MemoryWindowOpener opener;
    SettingsTabStore store;

    Setting() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            ::setenv(name, (home.path() + "/" + name).toUtf8().constData(), 1);
        }
        model = std::make_unique<AppModel>(
            test::servicesOnClock(clock,
                                  std::make_shared<MemoryDockPreferences>(DomainDictionary{}),
                                  std::make_shared<test::FakeLocator>()),
            test::completedPorts());
        const auto folder = model->switcher().backups().folder();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Original Dock.plist") << "x";
        for (int i = 0; i < 499; ++i) {
            std::ofstream(folder / ("Dock backup " + std::to_string(i) + ".plist")) << "x";
        }
    }
};

Setting& setting() {
    static Setting instance;
    return instance;
}

void BM_OpenSettingsOnGeneralWith500Backups(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        SettingsView view(SettingsView::Tabs{*s.model, s.store, s.opener, nullptr, {}});
        view.resize(660, 580);
        view.show();
        benchmark::DoNotOptimize(view.grab());
    }
    if (s.model->backups().size() != 500) state.SkipWithError("not 500 backups");
}
BENCHMARK(BM_OpenSettingsOnGeneralWith500Backups)->Unit(benchmark::kMillisecond);

void BM_SwitchSettingsTab(benchmark::State& state) {
    Setting& s = setting();
    SettingsView view(SettingsView::Tabs{*s.model, s.store, s.opener, nullptr, {}});
    view.resize(660, 580);
    view.show();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 4;
        view.tabWidget()->setCurrentIndex(tab);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_SwitchSettingsTab)->Unit(benchmark::kMillisecond);

// Each tab on its own, coming from another one (not timed): the slowest tab is what a user
// notices. 0 General (reads the backups folder again), 1 Rows, 2 Displays, 3 Scrolling.
void BM_SwitchToSettingsTab(benchmark::State& state) {
    Setting& s = setting();
    SettingsView view(SettingsView::Tabs{*s.model, s.store, s.opener, nullptr, {}});
    view.resize(660, 580);
    view.show();
    const int tab = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        view.tabWidget()->setCurrentIndex(tab == 0 ? 1 : 0);
        benchmark::DoNotOptimize(view.grab());
        state.ResumeTiming();
        view.tabWidget()->setCurrentIndex(tab);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_SwitchToSettingsTab)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The anchor: a bare Qt window of 500 labels, shown and painted once.
void BM_BareQtWindowOf500Labels(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 500; ++i) layout->addWidget(new QLabel(QString::number(i)));
        window.resize(660, 580);
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_BareQtWindowOf500Labels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

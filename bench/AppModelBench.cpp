#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "bench/DockDomainFixture.h"
#include "bench/ModelServicesFixture.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// The model's switch to a 60-tile profile, from the call until the debounced save has written
// the library file; the library holds `state.range(0)` such profiles.
void BM_AppModelSwitch60Tiles(benchmark::State& state) {
    const DomainDictionary domain = bench::dockDomain(60);
    bench::FileStoreFixture files(domain);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        ::setenv(name, (files.folder() / name).c_str(), 1);
    }

    auto clock = std::make_shared<ManualClock>();
    AppModel::Services services = bench::modelServices(files, clock);
    ModelPorts ports;
    ports.clock = clock;
    AppModel model(std::move(services), test::completedPorts(ports));
    model.load();

    // Profiles that differ in their settings, so every switch really changes the Dock's file.
    std::vector<Uuid> ids;
    model.editLibrary([&](ProfileLibrary& library) {
        for (int i = 0; i < state.range(0); ++i) {
            DockLayout layout(domain);
            layout.values.edit()["tilesize"] = PlistValue::real(32 + i);
            ids.push_back(library
                              .add(Profile(Uuid::random(), "Profile " + std::to_string(i), "house",
                                           layout, 700'000'000.0))
                              .id);
        }
    });

    std::size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        model.switchTo(ids[next++ % ids.size()]);
        clock->advance(600ms);  // the debounced save fires
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        clock->advance(2s);  // the later re-read of the Dock, outside the measured span
        if (model.problem()) state.SkipWithError(model.problem()->toStdString().c_str());
    }
}
BENCHMARK(BM_AppModelSwitch60Tiles)
    ->Arg(2)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

#include <benchmark/benchmark.h>

#include "bench/DockDomainFixture.h"
#include "core/dock/DockLayout.h"
#include "core/dock/JsonWriter.h"

namespace quorvel {
namespace {

constexpr int dockTiles = 60;

// What reading the live Dock and matching it to profiles costs: the layout, its tiles and the
// signature compared against every profile.
void layoutParsingWithSignature(benchmark::State& state) {
    const DomainDictionary domain = bench::dockDomain(dockTiles);
    for (auto _ : state) {
        const DockLayout layout(domain);
        auto apps = layout.apps();
        auto others = layout.others();
        auto signature = layout.signature();
        benchmark::DoNotOptimize(apps);
        benchmark::DoNotOptimize(others);
        benchmark::DoNotOptimize(signature);
    }
}
BENCHMARK(layoutParsingWithSignature)->Unit(benchmark::kMicrosecond);

// One layout's share of saving and loading the library file.
void layoutJsonRoundTrip(benchmark::State& state) {
    const DockLayout layout(bench::dockDomain(dockTiles));
    for (auto _ : state) {
        const std::string text = JsonWriter::write(layout.toJson(), {.pretty = true});
        DockLayout back = DockLayout::fromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(back);
    }
    const std::string text = JsonWriter::write(layout.toJson(), {.pretty = true});
    state.counters["json_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(layoutJsonRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

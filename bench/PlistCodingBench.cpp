/*
 * Times the conversions of a 60-tile Dock domain: decoding it from binary and XML property lists,
 * encoding it to XML, and taking it through JSON text and back. Inputs are built before the timed
 * loop, so setup stays out of the figures. The benchmarks share just the tile count and can run
 * alone or in any order.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "bench/DockDomainFixture.h"
#include "core/dock/JsonWriter.h"
#include "core/dock/PlistCoding.h"
#include "core/dock/PlistValue.h"

namespace quorvel {
namespace {

// Changing this shifts all four timings, so results compare only between runs with the same count.
constexpr int tileCount = 60;

void BM_DomainFromBinary(benchmark::State& state) {
    const auto bytes = PlistCoding::binaryData(bench::dockDomain(tileCount));
    for (auto _ : state) {
        // Declared inside the loop, so destroying the decoded domain is timed too.
        auto domain = PlistCoding::domain(bytes);
        benchmark::DoNotOptimize(domain);
    }
    // Throughput counts encoded input bytes, so binary and XML rates have different bases; compare
    // the times instead.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DomainFromBinary)->Unit(benchmark::kMicrosecond);

void BM_DomainFromXml(benchmark::State& state) {
    const auto bytes = PlistCoding::xmlData(bench::dockDomain(tileCount));
    for (auto _ : state) {
        auto domain = PlistCoding::domain(bytes);
        benchmark::DoNotOptimize(domain);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DomainFromXml)->Unit(benchmark::kMicrosecond);

void BM_DomainToXml(benchmark::State& state) {
    const auto domain = bench::dockDomain(tileCount);
    for (auto _ : state) {
        auto bytes = PlistCoding::xmlData(domain);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DomainToXml)->Unit(benchmark::kMicrosecond);

// The way a profile's tiles travel through the library file: one-key JSON form, written pretty
// with sorted keys, parsed and decoded again.
void BM_JsonRoundTrip(benchmark::State& state) {
    const auto value = PlistValue::dictionary(bench::dockDomain(tileCount));
    for (auto _ : state) {
        std::string text =
            JsonWriter::write(value.toJson(), {.pretty = true, .escapeSlashes = true});
        // Parsing the text and rebuilding the value are timed together with the writing above.
        PlistValue back = PlistValue::fromJson(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_JsonRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

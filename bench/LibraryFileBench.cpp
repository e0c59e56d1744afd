#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/DockDomainFixture.h"
#include "bench/LibraryFixture.h"
#include "core/dock/FileLocator.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileLibrary.h"
#include "tests/support/TempFolder.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int profileCount = 200;
constexpr int tilesPerProfile = 40;

const ProfileLibrary& library() {
    static const ProfileLibrary value = bench::libraryOf(profileCount, tilesPerProfile);
    return value;
}

// The benchmark's file, in a private folder removed at exit.
const fs::path& benchFile() {
    static const test::TempFolder folder;
    static const fs::path file = folder / "profiles.json";
    return file;
}

// Every file exists: preparation walks every tile and keeps it.
struct EverythingExists : FileLocator {
    bool fileExists(const Url&) const override { return true; }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

void BM_LibraryFileSave(benchmark::State& state) {
    LibraryFile file(benchFile());
    for (auto _ : state) file.save(library());
    state.counters["bytes"] = static_cast<double>(fs::file_size(benchFile()));
}
BENCHMARK(BM_LibraryFileSave)->Unit(benchmark::kMillisecond);

void BM_LibraryFileLoad(benchmark::State& state) {
    LibraryFile file(benchFile(), [] { return 800000000.0; });
    file.save(library());
    for (auto _ : state) {
        ProfileLibrary loaded = file.load();
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LibraryFileLoad)->Unit(benchmark::kMillisecond);

// The live Dock is the last profile's layout, so every profile is compared.
void BM_MatchingLastProfile(benchmark::State& state) {
    const DockLayout live = library().profiles.back().layout;
    for (auto _ : state) benchmark::DoNotOptimize(library().matching(live));
}
BENCHMARK(BM_MatchingLastProfile)->Unit(benchmark::kMillisecond);

// No profile matches; with a locator each is also prepared before it is given up.
void BM_MatchingNoneWithLocator(benchmark::State& state) {
    const DockLayout live(bench::dockDomain(tilesPerProfile - 1));
    const EverythingExists locator;
    for (auto _ : state) benchmark::DoNotOptimize(library().matching(live, &locator));
}
BENCHMARK(BM_MatchingNoneWithLocator)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

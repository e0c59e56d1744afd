#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "bench/LibraryFixture.h"
#include "core/dock/FileLocator.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/LibraryTextSplit.h"
#include "core/profiles/ProfileCache.h"
#include "core/profiles/ProfileJsonText.h"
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
    // Every file exists: preparation walks every tile and keeps it.
    const bench::EverythingExists locator;
    for (auto _ : state) benchmark::DoNotOptimize(library().matching(live, &locator));
}
BENCHMARK(BM_MatchingNoneWithLocator)->Unit(benchmark::kMillisecond);

// Files as they are on this machine, where no app of the fixture is installed.
struct FilesOnDisk : FileLocator {
    bool fileExists(const Url& url) const override {
        std::error_code error;
        return fs::exists(url.path(), error);
    }
    std::optional<Url> appURL(const std::string&) const override { return std::nullopt; }
};

// A 60-tile Dock against 200 profiles of 500 tiles whose apps are all gone: leaving them out
// could give the Dock, so every profile has its tiles' files checked, the same files each time.
void BM_MatchingAppsGone(benchmark::State& state) {
    static const ProfileLibrary large = bench::libraryOf(200, 500);
    const DockLayout live(bench::dockDomain(60));
    const FilesOnDisk locator;
    ProfileCache<DockLayout::Signature> signatures;
    for (auto _ : state) {
        benchmark::DoNotOptimize(large.matching(live, &locator, &signatures));
    }
}
BENCHMARK(BM_MatchingAppsGone)->Unit(benchmark::kMillisecond);

// The kept signatures: the same match with each profile's signature kept from the last one.
void BM_MatchingLastProfileKept(benchmark::State& state) {
    const DockLayout live = library().profiles.back().layout;
    ProfileCache<DockLayout::Signature> signatures;
    library().matching(live, nullptr, &signatures);
    for (auto _ : state) benchmark::DoNotOptimize(library().matching(live, nullptr, &signatures));
}
BENCHMARK(BM_MatchingLastProfileKept)->Unit(benchmark::kMillisecond);

// The library file's text as written, with the room past its end an in-place parse needs.
std::string libraryText() {
    LibraryFile(benchFile()).save(library());
    std::ifstream in(benchFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.reserve(text.size() + ProfileJsonText::padding());
    return text;
}

// The cut and parallel parse of a long library: the text read in parts, as written...
void BM_LibraryTextInParts(benchmark::State& state) {
    const std::string text = libraryText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProfileJsonText::library(text, 800000000.0));
    }
}
BENCHMARK(BM_LibraryTextInParts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cut alone: where the profiles lie in the text, found without parsing it.
void BM_LibraryTextCut(benchmark::State& state) {
    const std::string text = libraryText();
    for (auto _ : state) benchmark::DoNotOptimize(LibraryTextSplit::of(text));
}
BENCHMARK(BM_LibraryTextCut)->Unit(benchmark::kMillisecond)->UseRealTime();

// ... and whole: the same bytes but the first profile's line break, which the cut needs.
void BM_LibraryTextWhole(benchmark::State& state) {
    std::string text = libraryText();
    const std::size_t first = text.find("[\n");
    if (first == std::string::npos) {
        state.SkipWithError("no list of profiles");
        return;
    }
    text[first + 1] = ' ';
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProfileJsonText::library(text, 800000000.0));
    }
}
BENCHMARK(BM_LibraryTextWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy-on-write tiles: the copy a save takes on the main thread, sharing the tiles...
void BM_LibraryCopyShared(benchmark::State& state) {
    for (auto _ : state) {
        ProfileLibrary copy = library();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_LibraryCopyShared)->Unit(benchmark::kMillisecond);

// ... and copying them, as a library without shared tiles would.
void BM_LibraryCopyDeep(benchmark::State& state) {
    for (auto _ : state) {
        ProfileLibrary copy = library();
        for (Profile& profile : copy.profiles) profile.layout.values.edit();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_LibraryCopyDeep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "bench/SwitchPair.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/Quorveler.h"
#include "tests/support/TempFolder.h"

namespace quorvel {
namespace {

// One switch of a 60-tile layout against the preferences file: read the whole domain, prepare,
// write, read back and verify.
void BM_QuorvelerApply60Tiles(benchmark::State& state) {
    bench::SwitchPair pair;
    for (auto _ : state) {
        Quorveler::Outcome outcome = pair.switchOnce();
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_QuorvelerApply60Tiles)->Unit(benchmark::kMillisecond);

// Listing a backups folder that holds 500 backups.
void BM_BackupShelfList500(benchmark::State& state) {
    test::TempFolder temp;
    BackupShelf shelf(temp.path() / "Backups");
    DomainDictionary domain = bench::dockDomain(20);
    shelf.saveOriginal(domain);
    auto start = std::chrono::system_clock::now();
    for (int i = 1; i < 500; ++i) {
        shelf.save(domain, i % 5 == 0 ? DockBackup::Kind::beforeRestore : DockBackup::Kind::manual,
                   start + std::chrono::seconds(i / 3));
    }
    for (auto _ : state) {
        std::vector<DockBackup> listed = shelf.list();
        if (listed.size() != 500) state.SkipWithError("not 500 backups");
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_BackupShelfList500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel

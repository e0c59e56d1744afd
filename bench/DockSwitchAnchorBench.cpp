// What the user waits for when switching, measured against its anchors in the same run:
// - the switch of a 60-tile profile (read the Dock's file, back it up when there is no original
//   yet, write the new values to a new file synced to the disk, rename it over the old one, sync
//   the folder, read back and compare) against the same steps written in Python with plistlib:
//   in CPU time against the script as a user would write it (it syncs the file alone), in wall
//   time also against the fair anchor, the same script syncing the folder too, as ours does;
// - reading the live Dock into a layout against libplist's raw parse of the same file.
// Prints medians and the ratios; run it on a quiet machine.
#include <plist/plist.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "bench/FileStoreFixture.h"
#include "bench/SwitchPair.h"
#include "core/switching/BackupShelf.h"
#include "core/switching/FilePreferencesStore.h"
#include "core/switching/Quorveler.h"
#include "core/switching/SystemDockPreferences.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

struct Sample {
    double wall = 0;  // seconds
    double cpu = 0;
};

double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Sample median(std::vector<Sample> samples) {
    auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Sample& s : samples) values.push_back(s.*field);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {middle(&Sample::wall), middle(&Sample::cpu)};
}

Sample once(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuNow();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpuNow() - cpuStart};
}

// Ours and the anchor take turns, so that both meet the same load on a shared machine.
std::pair<Sample, Sample> alternate(int runs, const std::function<void()>& ours,
                                    const std::function<void()>& anchor) {
    std::vector<Sample> mine;
    std::vector<Sample> theirs;
    for (int i = 0; i < runs; ++i) {
        mine.push_back(once(ours));
        theirs.push_back(once(anchor));
    }
    return {median(mine), median(theirs)};
}

// The same switch in Python. Its two layouts are taken from the Dock's file once, before the
// timing, as ours are made once; each timed switch reads the domain, sets the eight kept values,
// writes a binary property list to a new file synced to the disk, renames it over the old one
// (and with a third argument "1" syncs the folder, as ours does), reads it back and compares.
const char* const pythonSwitch = R"PY(
import os, plistlib, sys, time, statistics
folder, runs = sys.argv[1], int(sys.argv[2])
sync_folder = len(sys.argv) > 3 and sys.argv[3] == "1"
dock = os.path.join(folder, "Preferences", "com.apple.dock.plist")
backups = os.path.join(folder, "PyBackups")
os.makedirs(backups, exist_ok=True)
with open(dock, "rb") as f:
    first = plistlib.load(f)
second = dict(first)
second["tilesize"] = 36.0
second.pop("largesize", None)
keys = ["persistent-apps", "persistent-others", "tilesize", "largesize", "magnification",
        "orientation", "autohide", "show-recents"]
layouts = [{k: first[k] for k in keys if k in first}, {k: second[k] for k in keys if k in second}]

def switch(layout):
    with open(dock, "rb") as f:
        domain = plistlib.load(f)
    original = os.path.join(backups, "Original Dock.plist")
    if not os.path.exists(original):
        with open(original, "xb") as f:
            plistlib.dump(domain, f, fmt=plistlib.FMT_XML)
            f.flush(); os.fsync(f.fileno())
    for k in keys:
        if k in layout: domain[k] = layout[k]
        else: domain.pop(k, None)
    temporary = dock + ".tmp"
    with open(temporary, "wb") as f:
        plistlib.dump(domain, f, fmt=plistlib.FMT_BINARY)
        f.flush(); os.fsync(f.fileno())
    os.replace(temporary, dock)
    if sync_folder:
        d = os.open(os.path.dirname(dock), os.O_RDONLY | os.O_DIRECTORY)
        os.fsync(d); os.close(d)
    with open(dock, "rb") as f:
        back = plistlib.load(f)
    for k in keys:
        if back.get(k) != layout.get(k): raise SystemExit("read back differs")

switch(layouts[0])
walls, cpus = [], []
for i in range(runs):
    w, c = time.perf_counter(), time.process_time()
    switch(layouts[(i + 1) % 2])
    walls.append(time.perf_counter() - w); cpus.append(time.process_time() - c)
print(statistics.median(walls), statistics.median(cpus))
)PY";

Sample pythonAnchor(const fs::path& folder, int runs, bool syncFolder) {
    const fs::path script = folder / "switch.py";
    std::ofstream(script) << pythonSwitch;
    const std::string command = "python3 '" + script.string() + "' '" + folder.string() + "' " +
                                std::to_string(runs) + (syncFolder ? " 1" : " 0");
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    Sample sample;
    if (!pipe || std::fscanf(pipe.get(), "%lf %lf", &sample.wall, &sample.cpu) != 2) {
        std::fprintf(stderr, "the Python anchor did not run\n");
        std::exit(1);
    }
    return sample;
}

void switchAgainstPython(int runs) {
    bench::SwitchPair pair;
    const bench::FileStoreFixture& files = pair.files();
    auto switchOnce = [&] { pair.switchOnce(); };
    // Rounds of ours, then of each Python script, so that all meet the same load; the figures
    // are the medians of the rounds' medians.
    constexpr int rounds = 5;
    const int perRound = std::max(1, runs / rounds);
    std::vector<Sample> oursByRound;
    std::vector<Sample> pythonByRound;
    std::vector<Sample> fairByRound;
    double user = 0;
    double system = 0;
    double leastCpuRatio = 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    for (int round = 0; round < rounds; ++round) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        std::vector<Sample> samples;
        for (int i = 0; i < perRound; ++i) samples.push_back(once(switchOnce));
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        user += seconds(after.ru_utime) - seconds(before.ru_utime);
        system += seconds(after.ru_stime) - seconds(before.ru_stime);
        oursByRound.push_back(median(samples));
        pythonByRound.push_back(pythonAnchor(files.folder(), perRound, false));
        fairByRound.push_back(pythonAnchor(files.folder(), perRound, true));
        const double cpuRatio = pythonByRound.back().cpu / oursByRound.back().cpu;
        leastCpuRatio = round == 0 ? cpuRatio : std::min(leastCpuRatio, cpuRatio);
    }
    const Sample ours = median(oursByRound);
    const Sample python = median(pythonByRound);
    const Sample fair = median(fairByRound);
    std::printf("switch CPU split (mean): %.3f ms user, %.3f ms system\n",
                user * 1e3 / (rounds * perRound), system * 1e3 / (rounds * perRound));
    std::printf(
        "switch of 60 tiles: ours %.3f ms wall, %.3f ms CPU; Python %.3f ms wall, %.3f ms "
        "CPU; Python/ours: %.1fx CPU (goal >= 10; least of the %d rounds %.1fx), %.1fx wall\n",
        ours.wall * 1e3, ours.cpu * 1e3, python.wall * 1e3, python.cpu * 1e3, python.cpu / ours.cpu,
        rounds, leastCpuRatio, python.wall / ours.wall);
    std::printf(
        "fair anchor (Python syncing the folder too): %.3f ms wall, %.3f ms CPU; fair/ours: "
        "%.1fx wall (goal >= 2), %.1fx CPU\n",
        fair.wall * 1e3, fair.cpu * 1e3, fair.wall / ours.wall, fair.cpu / ours.cpu);
}

void readAgainstLibplist(int runs) {
    DomainDictionary domain = bench::dockDomain(60);
    bench::FileStoreFixture files(domain);
    const fs::path folder = files.folder() / "Preferences";
    std::ifstream in(folder / "com.apple.dock.plist", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});

    // A fresh store each time: the file is read and parsed, never answered from a cache.
    const auto [ours, raw] = alternate(
        runs,
        [&] {
            SystemDockPreferences preferences(std::make_shared<FilePreferencesStore>(folder));
            DockLayout layout(preferences.readDomain());
            if (layout.values.empty()) std::abort();
        },
        [&] {
            plist_t root = nullptr;
            plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
            if (!root) std::abort();
            plist_free(root);
        });
    std::printf(
        "live Dock into a layout (60 tiles, %zu bytes): ours %.1f us, libplist's raw "
        "parse %.1f us; ours/libplist: %.2fx (goal <= 1.0)\n",
        bytes.size(), ours.wall * 1e6, raw.wall * 1e6, ours.wall / raw.wall);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    readAgainstLibplist(runs * 5);
    switchAgainstPython(runs);
    return 0;
}

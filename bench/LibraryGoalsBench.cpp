// The library at the size of a user with many profiles (200 profiles of 40 tiles): loading it,
// in this process and as the first load of a fresh one (also with its text read into a plain
// string rather than large pages of its own), and saving it, each against Python's json module
// on the same file in the same run, with the share of the save that reads its text back; and how
// long the main thread stalls for the save that follows a switch. Ours and Python take turns
// round by round, so that both meet the same load of a shared machine. Prints medians and ratios.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/AppModel.h"
#include "app/model/ThreadFileWorker.h"
#include "base/Files.h"
#include "bench/LibraryFixture.h"
#include "bench/ModelServicesFixture.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileJsonText.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

using namespace quorvel;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int rounds = 7;
constexpr int perRound = 3;  // loads and saves of each side in a round
constexpr int runs = rounds * perRound;

double since(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The standard output of a program, or "" when it cannot run.
std::string output(const std::vector<std::string>& command) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    if (!failed) ::waitpid(pid, nullptr, 0);
    return text;
}

// Python's medians in milliseconds over `count` runs: load, sorted and indented dump.
struct PythonTimes {
    double load = 0, dump = 0;
};

PythonTimes python(const fs::path& file, const fs::path& scratch, int count) {
    const std::string script =
        "import json, sys, time, statistics\n"
        "path, out, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
        "loads, dumps = [], []\n"
        "for _ in range(runs):\n"
        "    t = time.perf_counter()\n"
        "    with open(path) as f: data = json.load(f)\n"
        "    loads.append(time.perf_counter() - t)\n"
        "    t = time.perf_counter()\n"
        "    with open(out, 'w') as f: json.dump(data, f, sort_keys=True, indent=2)\n"
        "    dumps.append(time.perf_counter() - t)\n"
        "print(statistics.median(loads) * 1000, statistics.median(dumps) * 1000)\n";
    PythonTimes times;
    std::sscanf(
        output({"python3", "-c", script, file.string(), scratch.string(), std::to_string(count)})
            .c_str(),
        "%lf %lf", &times.load, &times.dump);
    return times;
}

// The first load in a fresh interpreter, timed inside it (its start-up left out).
double pythonFresh(const fs::path& file) {
    const std::string fresh =
        "import json, sys, time\n"
        "t = time.perf_counter()\n"
        "with open(sys.argv[1]) as f: data = json.load(f)\n"
        "print((time.perf_counter() - t) * 1000)\n";
    return std::atof(output({"python3", "-c", fresh, file.string()}).c_str());
}

// This program started again to do `what` once with the file, and the time it printed.
double fresh(const char* self, const char* what, const fs::path& file) {
    return std::atof(output({self, what, file.string()}).c_str());
}

// The main thread's share of the save that follows a switch: from the debounced save firing
// until control is back, the write itself left to the file worker. The library is loaded from
// its file as at start-up.
struct Stall {
    double median = 0;
    double worst = 0;
};
Stall saveStallAfterSwitch(const ProfileLibrary& library) {
    const DomainDictionary domain = bench::dockDomain(60);
    bench::FileStoreFixture files(domain);
    auto clock = std::make_shared<ManualClock>();
    AppModel::Services services = bench::modelServices(files, clock);
    fs::create_directories(services.file->url().parent_path());
    services.file->save(library);
    ModelPorts ports;
    ports.clock = clock;
    auto worker = std::make_shared<ThreadFileWorker>();
    ports.fileWorker = worker;
    AppModel model(std::move(services), test::completedPorts(ports));
    model.loadInBackground();
    worker->wait();
    QCoreApplication::processEvents();  // the library is handed to the model
    Stall result;
    std::vector<double> stalls;
    for (int i = 0; i < runs; ++i) {
        model.switchTo(library.profiles[static_cast<std::size_t>(i % 2)].id);
        clock->advance(599ms);
        const auto start = Steady::now();
        clock->advance(1ms);  // the debounced save fires
        stalls.push_back(since(start));
        worker->wait();
        QCoreApplication::processEvents();
        clock->advance(2s);
    }
    result.median = bench::median(stalls);
    result.worst = *std::max_element(stalls.begin(), stalls.end());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The load as the application makes it in a fresh process at start-up. `--write` leaves the
    // library's file for a profiler, of 200 profiles or of the number that follows the file.
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0) {
        const auto start = Steady::now();
        ProfileLibrary loaded = LibraryFile(argv[2], [] { return 800000000.0; }).load();
        std::printf("%f\n", since(start));
        return loaded.isEmpty() ? 1 : 0;
    }
    // The same read into a plain string instead of large pages of its own: what the load would
    // be without them.
    if (argc == 3 && std::strcmp(argv[1], "--load-once-small-pages") == 0) {
        const auto start = Steady::now();
        struct stat info {};
        const std::string text =
            files::readWhole(argv[2], "Cannot read", ProfileJsonText::padding(), info);
        const auto content = ProfileJsonText::library(text, 800000000.0);
        std::printf("%f\n", since(start));
        return content && content->library ? 0 : 1;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write") == 0) {
        const int profiles = argc == 4 ? std::atoi(argv[3]) : 200;
        LibraryFile(argv[2], [] { return 800000000.0; }).save(bench::libraryOf(profiles, 40));
        return 0;
    }
    QCoreApplication application(argc, argv);
    test::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const fs::path file = folder / "profiles.json";
    const ProfileLibrary library = bench::libraryOf(200, 40);
    LibraryFile libraryFile(file, [] { return 800000000.0; });
    // Saved as the application saves: each save checks that the file is still the one the last
    // save wrote.
    LibraryFile::Identity known = libraryFile.save(library);

    // Each side's figure is the median of its rounds' medians.
    std::vector<double> loads, saves, readBacks, laterSaves, uncheckedSaves, freshLoads,
        smallPageLoads, pyLoads, pyDumps, pyFreshLoads;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> roundLoads, roundSaves;
        for (int i = 0; i < perRound; ++i) {
            auto start = Steady::now();
            ProfileLibrary loaded = libraryFile.load();
            roundLoads.push_back(since(start));
            start = Steady::now();
            known = libraryFile.save(loaded, known);
            roundSaves.push_back(since(start));
        }
        loads.push_back(bench::median(roundLoads));
        saves.push_back(bench::median(roundSaves));
        const PythonTimes theirs = python(file, folder / "python.json", perRound);
        pyLoads.push_back(theirs.load);
        pyDumps.push_back(theirs.dump);
        freshLoads.push_back(fresh(argv[0], "--load-once", file));
        smallPageLoads.push_back(fresh(argv[0], "--load-once-small-pages", file));
        pyFreshLoads.push_back(pythonFresh(file));
    }
    // The share of the save that reads back, taken after the rounds: the extra texts it makes
    // leave the heap otherwise than a load and a save do, and the loads above would meet that.
    {
        const ProfileLibrary loaded = libraryFile.load();
        for (int i = 0; i < runs; ++i) {
            // The part of the save that reads its text back before the file is replaced, alone.
            std::string text = LibraryFile::encoded(loaded);
            text.reserve(text.size() + ProfileJsonText::padding());
            auto start = Steady::now();
            const auto back = ProfileJsonText::library(text, 800000000.0);
            if (!back || !back->library || !ProfileJsonText::readsBackAs(*back->library, loaded)) {
                return 1;
            }
            readBacks.push_back(since(start));
            // The save, and then the save as it would be without reading back (the text encoded
            // and written), taking turns in the same state of the heap.
            start = Steady::now();
            known = libraryFile.save(loaded, known);
            laterSaves.push_back(since(start));
            start = Steady::now();
            files::replaceAtomically(folder / "unchecked.json", LibraryFile::encoded(loaded), 0644,
                                     "Cannot write");
            uncheckedSaves.push_back(since(start));
        }
    }
    const double load = bench::median(loads), save = bench::median(saves);
    const double readBack = bench::median(readBacks);
    const double laterSave = bench::median(laterSaves);
    const double uncheckedSave = bench::median(uncheckedSaves);
    const double freshLoad = bench::median(freshLoads);
    const double smallPageLoad = bench::median(smallPageLoads);
    const PythonTimes py{bench::median(pyLoads), bench::median(pyDumps)};
    const double pyFreshLoad = bench::median(pyFreshLoads);
    const Stall stall = saveStallAfterSwitch(library);

    std::printf("library of 200 profiles x 40 tiles, %.1f MB\n",
                static_cast<double>(fs::file_size(file)) / 1e6);
    std::printf("load:        Quorvel %.1f ms, json.load %.1f ms: %.1fx faster\n", load, py.load,
                py.load / load);
    std::printf("first load:  Quorvel %.1f ms, json.load %.1f ms: %.1fx faster\n", freshLoad,
                pyFreshLoad, pyFreshLoad / freshLoad);
    std::printf("first load read into small pages: %.1f ms, %.2fx the load into large pages\n",
                smallPageLoad, smallPageLoad / freshLoad);
    std::printf("save:        Quorvel %.1f ms, json.dump %.1f ms: %.1fx faster\n", save, py.dump,
                py.dump / save);
    std::printf(
        "read-back:   %.1f ms alone; after the rounds the save %.1f ms, without its read-back "
        "%.1f ms: %.2fx\n",
        readBack, laterSave, uncheckedSave, laterSave / uncheckedSave);
    std::printf(
        "save stall after a switch: %.2f ms on the main thread (%.2f of a 16 ms frame), "
        "worst of %d %.2f ms\n",
        stall.median, stall.median / 16.0, runs, stall.worst);
    return 0;
}

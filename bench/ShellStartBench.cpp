// How long Quorvel takes from the start of its process until its tray icon is in the tray (by
// then the start-up sequence has read the live Dock, listed the backups and loaded the library,
// which all happen before the first turn of the event loop), and how much memory it holds then;
// side by side with a minimal Qt Widgets program that shows one tray icon. Runs its own virtual
// X server with a tray host; prints both ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "core/dock/PlistCoding.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileLibrary.h"
#include "core/profiles/Uuid.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double seconds = 0;
    double residentMiB = 0;
};
std::vector<Sample> quorvelSamples, minimalSamples;

pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<char*> argv, envp;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The virtual X server, its tray host and a connection to look at its windows.
class Display {
public:
    bool start() {
        for (int number = 90; number < 140 && !server_; ++number) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) continue;
            name_ = ":" + std::to_string(number);
            server_ = spawn(
                {"/usr/bin/Xvfb", name_, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
            for (int i = 0; i < 500 && !connection_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                xcb_connection_t* attempt = xcb_connect(name_.c_str(), nullptr);
                if (xcb_connection_has_error(attempt)) {
                    xcb_disconnect(attempt);
                    continue;
                }
                connection_ = attempt;
            }
            if (!connection_) {
                stop(server_);
                server_ = 0;
            }
        }
        if (!connection_) return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        pidAtom_ = atom("_NET_WM_PID");
        tray_ = spawn({"/usr/bin/trayer", "--edge", "top", "--align", "right", "--widthtype",
                       "request", "--height", "24"},
                      environment({}));
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        for (int i = 0; i < 500; ++i) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection_, xcb_get_selection_owner(connection_, selection), nullptr);
            const bool owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
            if (owned) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    ~Display() {
        stop(tray_);
        if (connection_) xcb_disconnect(connection_);
        stop(server_);
    }

    std::vector<std::string> environment(const std::vector<std::string>& more) const {
        std::vector<std::string> result = {"DISPLAY=" + name_, "PATH=/usr/bin:/bin",
                                           "QT_QPA_PLATFORM=xcb"};
        result.insert(result.end(), more.begin(), more.end());
        return result;
    }

    // Whether a window of the process sits inside another window (the tray took it in).
    bool embeddedWindowOf(pid_t pid) { return search(root_, pid, false); }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    }

    bool search(xcb_window_t window, pid_t pid, bool belowTopLevel) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            if (belowTopLevel && ownedBy(children[i], pid)) found = true;
            if (!found) found = search(children[i], pid, window != root_ || belowTopLevel);
        }
        std::free(tree);
        return found;
    }

    bool ownedBy(xcb_window_t window, pid_t pid) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool owned = reply && xcb_get_property_value_length(reply) == 4 &&
                           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) ==
                               static_cast<std::uint32_t>(pid);
        std::free(reply);
        return owned;
    }

    std::string name_;
    pid_t server_ = 0;
    pid_t tray_ = 0;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_NONE;
};

Display* display = nullptr;
fs::path home;

// A home with a Dock of 24 tiles and a library of 8 profiles, onboarding done.
void seedHome() {
    home = fs::temp_directory_path() / ("quorvel-shell-bench-" + std::to_string(::getpid()));
    for (const char* folder :
         {"config/Quorvel", "data", "cache", "runtime", "Preferences", "Applications"}) {
        fs::create_directories(home / folder);
    }
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    const quorvel::DomainDictionary domain = quorvel::bench::dockDomain(24);
    const std::vector<std::uint8_t> bytes = quorvel::PlistCoding::binaryData(domain);
    std::ofstream(home / "Preferences" / "com.apple.dock.plist", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    quorvel::ProfileLibrary library;
    for (int i = 0; i < 8; ++i) {
        library.add(quorvel::Profile(quorvel::Uuid::random(), "Profile " + std::to_string(i),
                                     quorvel::Profile::defaultSymbol, quorvel::DockLayout(domain),
                                     800000000.0));
    }
    quorvel::LibraryFile(home / "data" / "Quorvel" / "profiles.json").save(library);
    std::ofstream(home / "config" / "Quorvel" / "Quorvel.conf")
        << "[General]\nsettings=\"{\\\"onboardingDone\\\":true}\"\n";
}

std::vector<std::string> homeEnvironment() {
    return {"HOME=" + (home / "home").string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "QUORVEL_PREFERENCES_DIR=" + (home / "Preferences").string(),
            "QUORVEL_APPLICATIONS_PATH=" + (home / "Applications").string()};
}

void measure(benchmark::State& state, const std::string& program, std::vector<Sample>& samples) {
    if (!display) {
        state.SkipWithError("no virtual X server with a tray host");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = spawn({program}, display->environment(homeEnvironment()));
        if (pid == 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        bool shown = false;
        while (!(shown = display->embeddedWindowOf(pid))) {
            if (Clock::now() - start > std::chrono::seconds(20)) break;
            if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double resident = residentMiB(pid);
        stop(pid);
        if (!shown) {
            state.SkipWithError("the tray icon was not shown");
            return;
        }
        state.SetIterationTime(seconds);
        samples.push_back({seconds, resident});
    }
    double resident = 0;
    for (const Sample& sample : samples) resident += sample.residentMiB;
    state.counters["resident_MiB"] = samples.empty() ? 0 : resident / samples.size();
}

void QuorvelStart(benchmark::State& state) {
    measure(state, QUORVEL_PROGRAM, quorvelSamples);
}
void MinimalTrayStart(benchmark::State& state) {
    measure(state, MINIMAL_TRAY_PROGRAM, minimalSamples);
}

BENCHMARK(MinimalTrayStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(QuorvelStart)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    seedHome();
    Display x;
    if (x.start()) display = &x;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : samples) values.push_back(sample.*field);
        return median(values);
    };
    if (!quorvelSamples.empty() && !minimalSamples.empty()) {
        const double time =
            column(quorvelSamples, &Sample::seconds) / column(minimalSamples, &Sample::seconds);
        const double memory = column(quorvelSamples, &Sample::residentMiB) /
                              column(minimalSamples, &Sample::residentMiB);
        std::printf(
            "\nmedians: Quorvel %.1f ms, %.1f MiB; minimal tray program %.1f ms, %.1f MiB\n",
            column(quorvelSamples, &Sample::seconds) * 1000,
            column(quorvelSamples, &Sample::residentMiB),
            column(minimalSamples, &Sample::seconds) * 1000,
            column(minimalSamples, &Sample::residentMiB));
        std::printf("ratio Quorvel / minimal: start-up time %.2f, resident memory %.2f\n", time,
                    memory);
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}

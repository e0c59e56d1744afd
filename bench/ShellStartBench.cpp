// How long Quorvel takes from the start of its process until it answers with the live Dock and
// the library loaded (its tray icon is in the tray, the model has said on its debug log that it
// has the library, and then its tray window answers an X drag position, which only a running
// event loop does), and its proportional memory (PSS) once its start-up work has settled; with 8
// profiles and with 200 profiles of 40 tiles, side by side with a minimal Qt Widgets program that
// shows one tray icon and answers the same question, the three taking turns. Then, on an X server
// without a tray, where the program opens its profiles window at the start, the same until that
// window answers, with 8 and 4,000 profiles and 4,000 odd ones (no tiles, 500 tiles, names as long
// as the library allows) and a bare Qt window of the same size taking turns, with the window's
// first answer too (the library is read away from the event loop, so the window answers while
// it loads), and the longest turn of the event loop begun in the two seconds after, as a heartbeat
// preloaded into both programs (TurnWatch.cpp) sees it. Last, the profiles window opened from the
// tray by a settled program, until painted, with 8 and 4,000 profiles, and the longest turn begun
// in the second after. Runs its own virtual X servers (one with a tray host); prints the medians'
// ratios at the end.
//
// `--displays=FIRST-LAST` names the display numbers it may take (90-139 unless told), so that
// runs beside other X servers keep to their own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/DockDomainFixture.h"
#include "bench/LibraryFixture.h"
#include "bench/ProportionalMemory.h"
#include "core/dock/PlistCoding.h"
#include "core/dock/Uuid.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileLibrary.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double seconds = 0;
    double proportionalMiB = 0;     // PSS once settled
    double worstTurnMs = 0;         // the longest event-loop turn begun after it answered
    double firstAnswerSeconds = 0;  // its window's first answer, the library maybe still loading
};
std::vector<Sample> smallSamples, largeSamples, minimalSamples;
std::vector<Sample> smallWindowSamples, hugeWindowSamples, oddWindowSamples, bareWindowSamples;
// The profiles window opened from the tray, the first time and again, by a settled program.
std::vector<Sample> smallFirstOpens, hugeFirstOpens, smallLaterOpens, hugeLaterOpens;
int firstDisplay = 90, lastDisplay = 139;

// Starts `command`; its standard error goes to `errorPipe` when one is given.
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            int errorPipe = -1) {
    std::vector<char*> argv, envp;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorPipe >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errorPipe, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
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

// The virtual X server, its tray host and a connection to look at its windows.
class Display {
public:
    // `withTray`: with a tray host, whose tray takes the programs' icons.
    bool start(bool withTray) {
        for (int number = firstDisplay; number <= lastDisplay && !server_; ++number) {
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
        if (!withTray) return true;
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

    // A window of the process that sits inside another window (the tray took it in), or none.
    xcb_window_t embeddedWindowOf(pid_t pid) { return search(root_, pid, false); }

    // A shown top-level window of the process, or none.
    xcb_window_t shownWindowOf(pid_t pid) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return XCB_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        xcb_window_t found = XCB_NONE;
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_NONE; ++i) {
            if (!ownedBy(children[i], pid)) continue;
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                found = children[i];
            }
            std::free(attributes);
        }
        std::free(tree);
        return found;
    }

    // Whether the client owning `window` answered a drag position over it within `timeout`. Its
    // toolkit answers from its event loop, with a drag status sent to our source window (the
    // toolkit leaves a _NET_WM_PING unanswered when no window manager runs).
    bool answersDrag(xcb_window_t window, std::chrono::milliseconds timeout) {
        if (source_ == XCB_NONE) {
            source_ = xcb_generate_id(connection_);
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, source_, root_, -10, -10, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        auto message = [&](const char* type) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = atom(type);
            event.data.data32[0] = source_;
            return event;
        };
        xcb_client_message_event_t enter = message("XdndEnter");
        enter.data.data32[1] = 5u << 24;  // protocol version 5, at most three types
        enter.data.data32[2] = atom("text/plain");
        xcb_client_message_event_t position = message("XdndPosition");
        position.data.data32[2] = (5u << 16) | 5u;
        position.data.data32[4] = atom("XdndActionCopy");
        xcb_client_message_event_t leave = message("XdndLeave");
        const xcb_atom_t status = atom("XdndStatus");
        const Clock::time_point sent = Clock::now();
        for (const auto* event : {&enter, &position}) {
            xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(event));
        }
        xcb_flush(connection_);
        bool answered = false;
        const Clock::time_point until = sent + timeout;
        while (!answered && Clock::now() < until) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                answered = answered || ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                                        reply->type == status && reply->data.data32[0] == window);
                std::free(event);
            }
            if (!answered) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&leave));
        xcb_flush(connection_);
        return answered;
    }

    // Asks the window to close, as a window manager's close button does.
    void askToClose(xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return result;
    }

    xcb_window_t search(xcb_window_t window, pid_t pid, bool belowTopLevel) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (!tree) return XCB_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        xcb_window_t found = XCB_NONE;
        for (int i = 0; i < count && found == XCB_NONE; ++i) {
            if (belowTopLevel && ownedBy(children[i], pid)) found = children[i];
            if (found == XCB_NONE)
                found = search(children[i], pid, window != root_ || belowTopLevel);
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
    xcb_window_t source_ = XCB_NONE;
};

Display* display = nullptr;
Display* trayless = nullptr;  // no tray: the program opens its profiles window
fs::path runtime;             // shared: each start is stopped before the next

// What a seeded home holds: a Dock of `dockTiles` tiles and `profiles` profiles, the tiles and
// name of each told by `shape`.
struct HomeShape {
    std::string label;
    int profiles = 0;
    int dockTiles = 60;
    std::function<int(int)> tilesOf = [](int) { return 40; };
    std::function<std::string(int)> nameOf = [](int i) { return "Profile " + std::to_string(i); };
};

quorvel::ProfileLibrary libraryShaped(const HomeShape& shape) {
    quorvel::ProfileLibrary library = quorvel::bench::libraryOf(shape.profiles, shape.tilesOf);
    for (std::size_t i = 0; i < library.profiles.size(); ++i) {
        library.profiles[i].name = shape.nameOf(static_cast<int>(i));
    }
    return library;
}

// A home with the Dock and library of `shape`, onboarding done (the settings stored as the
// application stores them).
fs::path seedHome(const HomeShape& shape) {
    const fs::path home = fs::temp_directory_path() /
                          ("quorvel-shell-bench-" + std::to_string(::getpid()) + "-" + shape.label);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    for (const char* folder : {"config/Quorvel", "data", "cache", "Preferences", "Applications"}) {
        fs::create_directories(home / folder);
    }
    const quorvel::DomainDictionary domain = quorvel::bench::dockDomain(shape.dockTiles);
    const std::vector<std::uint8_t> bytes = quorvel::PlistCoding::binaryData(domain);
    std::ofstream(home / "Preferences" / "com.apple.dock.plist", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    quorvel::LibraryFile(home / "data" / "Quorvel" / "profiles.json").save(libraryShaped(shape));
    std::ofstream(home / "config" / "Quorvel" / "Quorvel.conf")
        << "[General]\nsettings=\"@ByteArray({\\\"onboardingDone\\\":true})\"\n";
    return home;
}

// A session's runtime folder is in memory; on disk, syncing the single-instance lock would be
// timed as well.
void makeRuntime() {
    runtime = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
              ("quorvel-shell-bench-runtime-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(runtime, ignored);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
}

std::vector<std::string> homeEnvironment(const fs::path& home) {
    return {"HOME=" + (home / "home").string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_RUNTIME_DIR=" + runtime.string(),
            "QUORVEL_PREFERENCES_DIR=" + (home / "Preferences").string(),
            "QUORVEL_APPLICATIONS_PATH=" + (home / "Applications").string()};
}

// The program's standard error, read without blocking, to see a line of its log appear.
class LogWatch {
public:
    LogWatch() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
        if (ends_[0] >= 0) ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
    ~LogWatch() {
        for (const int end : ends_) {
            if (end >= 0) ::close(end);
        }
    }
    int writeEnd() const { return ends_[1]; }
    // Once the program runs with the write end, this side lets go of it.
    void started() {
        if (ends_[1] >= 0) ::close(ends_[1]);
        ends_[1] = -1;
    }
    bool seen(const std::string& text) {
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(ends_[0], buffer, sizeof buffer)) > 0;) {
            log_.append(buffer, static_cast<std::size_t>(got));
        }
        return log_.find(text) != std::string::npos;
    }

private:
    int ends_[2] = {-1, -1};
    std::string log_;
};

// The CPU time of every thread of a process so far, in milliseconds.
double cpuMilliseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (stat >> nanoseconds) total += nanoseconds / 1e6;
    }
    return total;
}

// Waits until the process has finished its start-up work, the work it puts off included: less
// than a millisecond of CPU in each of five tenths of a second in a row (at most four seconds).
// The panel's idle work ahead waits a tenth of a second after the library arrives before it
// starts, so one quiet tenth may come before it; five cannot.
void waitUntilSettled(pid_t pid) {
    double before = cpuMilliseconds(pid);
    for (int i = 0, quiet = 0; i < 40 && quiet < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double now = cpuMilliseconds(pid);
        quiet = now - before < 1.0 ? quiet + 1 : 0;
        before = now;
    }
}

// A started program that answered, and after how long.
struct Answered {
    pid_t pid = 0;
    xcb_window_t window = XCB_NONE;
    double seconds = 0;
    double firstAnswerSeconds = 0;
};

// Where the heartbeat preloaded into a started program writes the turns that held up its event
// loop: "<end> <length>" a line, nanoseconds, the end on the steady clock.
fs::path turnsFile() {
    return runtime / "turns";
}

// The longest turn of the event loop of the program started last with its turns watched, among
// those that began after `from`, once `until` has come; in milliseconds. The turn under way when
// the program answered is left out: a window's first paint may come in the same turn as its
// first answer, and that paint is part of the start.
double worstTurnMs(Clock::time_point from, Clock::time_point until) {
    std::this_thread::sleep_until(until);
    const long long fromNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(from.time_since_epoch()).count();
    std::ifstream turns(turnsFile());
    double worst = 0;
    for (long long end = 0, length = 0; turns >> end >> length;) {
        if (end - length >= fromNs) worst = std::max(worst, static_cast<double>(length) / 1e6);
    }
    return worst;
}

// One start of `program` with `home`: until it answers (after saying it has the library, when
// `home` has one). Nothing, and the program stopped, when it did not answer.
// On `trayless`, the window that answers is the profiles window the program opens. With
// `watchTurns`, the program runs with the heartbeat that writes down its long turns.
std::optional<Answered> startUntilAnswered(const std::string& program, const fs::path& home,
                                           bool readsLibrary, Display* on,
                                           bool watchTurns = false) {
    const bool inTray = on == display;
    LogWatch log;
    std::vector<std::string> environment = homeEnvironment(home);
    environment.push_back("QT_LOGGING_RULES=quorvel.model.debug=true");
    if (watchTurns) {
        std::error_code ignored;
        fs::remove(turnsFile(), ignored);
        environment.push_back(std::string("LD_PRELOAD=") + TURN_WATCH_LIBRARY);
        environment.push_back("QUORVEL_TURN_WATCH=" + turnsFile().string());
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({program}, on->environment(environment), log.writeEnd());
    log.started();
    if (pid == 0) return std::nullopt;
    bool read = !readsLibrary, answered = false;
    xcb_window_t window = XCB_NONE;
    std::optional<double> firstAnswer;
    auto since = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (!answered) {
        if (Clock::now() - start > std::chrono::seconds(60)) break;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
        if (!read) read = log.seen("The library is loaded");
        if (window == XCB_NONE) {
            window = inTray ? on->embeddedWindowOf(pid) : on->shownWindowOf(pid);
        }
        if (window != XCB_NONE && (read || !firstAnswer)) {
            // Before the library is in, the first answer only: the event loop runs meanwhile.
            answered = on->answersDrag(window, std::chrono::milliseconds(100));
            if (answered && !firstAnswer) firstAnswer = since();
            answered = answered && read;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    if (!answered) {
        stop(pid);
        return std::nullopt;
    }
    return Answered{pid, window, since(), firstAnswer.value_or(since())};
}

// How long the worst turn of the event loop after start-up is watched.
constexpr std::chrono::milliseconds watchedAfterStart(2000);

// One start until it answers, and its memory once settled. Without a tray, where the profiles
// window is open, the longest event-loop turn after it answered is watched instead (the heartbeat
// that watches it runs in the bare window too; it keeps a program from ever looking settled).
std::optional<Sample> startOnce(const std::string& program, const fs::path& home, bool readsLibrary,
                                Display* on = display) {
    const bool watchTurns = on == trayless;
    const std::optional<Answered> started =
        startUntilAnswered(program, home, readsLibrary, on, watchTurns);
    if (!started) return std::nullopt;
    Sample sample{started->seconds, 0, 0, started->firstAnswerSeconds};
    if (watchTurns) {
        const Clock::time_point answered = Clock::now();
        sample.worstTurnMs = worstTurnMs(answered, answered + watchedAfterStart);
    } else {
        waitUntilSettled(started->pid);
        sample.proportionalMiB = quorvel::bench::proportionalMiB(started->pid);
    }
    stop(started->pid);
    return sample;
}

// Asks the running instance to open its window, as a second start of the program does (which is
// what the tray's "Open" and a launcher do), and waits for its "ok".
bool askToReopen() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runtime, error)) {
        if (entry.path().extension() != ".socket") continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = entry.path().string();
        std::memcpy(address.sun_path, path.c_str(),
                    std::min(path.size() + 1, sizeof address.sun_path - 1));
        bool answered = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::send(fd, "reopen\n", 7, MSG_NOSIGNAL) == 7) {
            char answer[8] = {};
            answered = ::recv(fd, answer, sizeof answer - 1, 0) > 0;
        }
        ::close(fd);
        return answered;
    }
    return false;
}

// Opens the profiles window of the settled program `pid` from the tray: until the window is shown
// and answers (painted, as its first expose came before the question), then the longest turn of
// the event loop for a second, then closes it again. Nothing when it did not open or close.
std::optional<Sample> openFromTray(pid_t pid) {
    const Clock::time_point start = Clock::now();
    if (!askToReopen()) return std::nullopt;
    xcb_window_t window = XCB_NONE;
    bool answered = false;
    while (!answered && Clock::now() - start < std::chrono::seconds(20)) {
        if (window == XCB_NONE) window = display->shownWindowOf(pid);
        if (window != XCB_NONE) {
            answered = display->answersDrag(window, std::chrono::milliseconds(100));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (!answered) return std::nullopt;
    const Clock::time_point painted = Clock::now();
    Sample sample{std::chrono::duration<double>(painted - start).count(), 0, 0};
    sample.worstTurnMs = worstTurnMs(painted, painted + std::chrono::milliseconds(1000));
    display->askToClose(window);
    const Clock::time_point closing = Clock::now();
    while (display->shownWindowOf(pid) != XCB_NONE) {
        if (Clock::now() - closing > std::chrono::seconds(10)) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sample;
}

fs::path smallHome, largeHome, smallWindowHome, hugeHome, oddHome;

// One program started with one home, on one X server, its samples kept.
struct Run {
    const char* program;
    const fs::path* home;
    bool readsLibrary;
    std::vector<Sample>* samples;
    Display* on;
};

// The runs take turns, in a rotating order, so that what else the machine does at a moment
// weighs on each alike.
template <std::size_t count>
void takeTurns(benchmark::State& state, const Run (&runs)[count]) {
    std::size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Run& run = runs[(turn + k) % count];
            const std::optional<Sample> sample =
                startOnce(run.program, *run.home, run.readsLibrary, run.on);
            if (!sample) {
                state.SkipWithError("a program did not answer");
                return;
            }
            run.samples->push_back(*sample);
            total += sample->seconds;
        }
        ++turn;
        state.SetIterationTime(total);
    }
}

void InterleavedStarts(benchmark::State& state) {
    if (!display) {
        state.SkipWithError("no virtual X server with a tray host");
        return;
    }
    const Run runs[] = {{MINIMAL_TRAY_PROGRAM, &smallHome, false, &minimalSamples, display},
                        {QUORVEL_PROGRAM, &smallHome, true, &smallSamples, display},
                        {QUORVEL_PROGRAM, &largeHome, true, &largeSamples, display}};
    takeTurns(state, runs);
}

BENCHMARK(InterleavedStarts)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Without a tray the program opens its profiles window at the start: 8 and 4,000 profiles, and
// 4,000 odd ones, take turns, each until that window answers with the library loaded, with a
// bare Qt window of the same size, whose first paint is what any window's start costs.
void WindowStarts(benchmark::State& state) {
    if (!trayless) {
        state.SkipWithError("no virtual X server");
        return;
    }
    const Run runs[] = {
        {MINIMAL_WINDOW_PROGRAM, &smallWindowHome, false, &bareWindowSamples, trayless},
        {QUORVEL_PROGRAM, &smallWindowHome, true, &smallWindowSamples, trayless},
        {QUORVEL_PROGRAM, &hugeHome, true, &hugeWindowSamples, trayless},
        {QUORVEL_PROGRAM, &oddHome, true, &oddWindowSamples, trayless}};
    takeTurns(state, runs);
}

BENCHMARK(WindowStarts)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The profiles window opened from the tray by a program that has settled after its start, the
// first time and once more after closing it; 8 and 4,000 profiles take turns, a fresh program
// each time. Its turns are watched, so its settling is the four seconds `waitUntilSettled`
// allows at most.
void TrayOpens(benchmark::State& state) {
    if (!display) {
        state.SkipWithError("no virtual X server with a tray host");
        return;
    }
    struct Side {
        const fs::path* home;
        std::vector<Sample>* first;
        std::vector<Sample>* later;
    };
    const Side sides[] = {{&smallWindowHome, &smallFirstOpens, &smallLaterOpens},
                          {&hugeHome, &hugeFirstOpens, &hugeLaterOpens}};
    std::size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t k = 0; k < std::size(sides); ++k) {
            const Side& side = sides[(turn + k) % std::size(sides)];
            const std::optional<Answered> started =
                startUntilAnswered(QUORVEL_PROGRAM, *side.home, true, display, true);
            if (!started) {
                state.SkipWithError("a program did not answer");
                return;
            }
            waitUntilSettled(started->pid);
            const std::optional<Sample> first = openFromTray(started->pid);
            const std::optional<Sample> later = first ? openFromTray(started->pid) : first;
            stop(started->pid);
            if (!later) {
                state.SkipWithError("the profiles window did not open or close");
                return;
            }
            side.first->push_back(*first);
            side.later->push_back(*later);
            total += first->seconds;
        }
        ++turn;
        state.SetIterationTime(total);
    }
}

BENCHMARK(TrayOpens)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes `--displays=FIRST-LAST` out of the arguments.
void readDisplays(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        int first = 0, last = 0;
        if (std::sscanf(argv[i], "--displays=%d-%d", &first, &last) == 2 && first <= last) {
            firstDisplay = first;
            lastDisplay = last;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
}

void seedHomes() {
    smallHome = seedHome({"8", 8});
    largeHome = seedHome({"200x40", 200});
    // The window's cases have a Dock as long as the profiles, so that matching it has work.
    smallWindowHome = seedHome({"8x40", 8, 40});
    hugeHome = seedHome({"4000x40", 4000, 40});
    oddHome = seedHome({"4000-odd", 4000, 40,
                        [](int i) { return i % 1000 == 1 ? 500
                                           : i % 3 == 0  ? 0
                                                         : 40; },
                        quorvel::bench::longName});
}

void printMedians() {
    auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& sample : samples) values.push_back(sample.*field);
        return quorvel::bench::median(values);
    };
    auto worst = [](const std::vector<Sample>& samples) {
        double most = 0;
        for (const Sample& sample : samples) most = std::max(most, sample.worstTurnMs);
        return most;
    };
    if (!minimalSamples.empty()) {
        std::printf("\nmedians: minimal tray program %.1f ms, PSS %.1f MiB\n",
                    column(minimalSamples, &Sample::seconds) * 1000,
                    column(minimalSamples, &Sample::proportionalMiB));
        for (const auto& [name, samples] :
             {std::pair<const char*, const std::vector<Sample>*>{"8 profiles", &smallSamples},
              {"200 x 40", &largeSamples}}) {
            if (samples->empty()) continue;
            std::printf(
                "Quorvel, %s: %.1f ms, PSS %.1f MiB; ratio to minimal: start-up %.2f, PSS %.2f\n",
                name, column(*samples, &Sample::seconds) * 1000,
                column(*samples, &Sample::proportionalMiB),
                column(*samples, &Sample::seconds) / column(minimalSamples, &Sample::seconds),
                column(*samples, &Sample::proportionalMiB) /
                    column(minimalSamples, &Sample::proportionalMiB));
        }
    }
    if (!smallWindowSamples.empty()) {
        const double small = column(smallWindowSamples, &Sample::seconds);
        std::printf("\nmedians, no tray (the profiles window opens): 8 x 40 %.1f ms", small * 1000);
        for (const auto& [name, samples] :
             {std::pair<const char*, const std::vector<Sample>*>{"4000 x 40", &hugeWindowSamples},
              {"4000 odd (0/40/500 tiles, 60-character names)", &oddWindowSamples}}) {
            if (samples->empty()) continue;
            const double seconds = column(*samples, &Sample::seconds);
            std::printf("; %s %.1f ms, ratio to 8: %.2f", name, seconds * 1000, seconds / small);
        }
        if (!bareWindowSamples.empty()) {
            std::printf("; bare Qt window of the same size %.1f ms, ratio of 8 to it: %.2f",
                        column(bareWindowSamples, &Sample::seconds) * 1000,
                        small / column(bareWindowSamples, &Sample::seconds));
        }
        // The library is read away from the event loop, which answers while it loads.
        const double smallFirst = column(smallWindowSamples, &Sample::firstAnswerSeconds);
        std::printf(
            "\nmedians, the window's first answer (the library maybe still loading): "
            "8 x 40 %.1f ms",
            smallFirst * 1000);
        for (const auto& [name, samples] :
             {std::pair<const char*, const std::vector<Sample>*>{"4000 x 40", &hugeWindowSamples},
              {"4000 odd", &oddWindowSamples}}) {
            if (samples->empty()) continue;
            const double seconds = column(*samples, &Sample::firstAnswerSeconds);
            std::printf("; %s %.1f ms, ratio to 8: %.2f", name, seconds * 1000,
                        seconds / smallFirst);
        }
        std::printf(
            "\nworst event-loop turn begun in the %lld ms after the answer: 8 x 40 %.1f ms, "
            "4000 x 40 %.1f ms, 4000 odd %.1f ms; the bare Qt window %.1f ms\n",
            static_cast<long long>(watchedAfterStart.count()), worst(smallWindowSamples),
            worst(hugeWindowSamples), worst(oddWindowSamples), worst(bareWindowSamples));
    }
    if (!hugeFirstOpens.empty() && !smallFirstOpens.empty()) {
        std::printf(
            "\nmedians, the profiles window opened from the tray until painted: first open 8 x 40 "
            "%.1f ms, 4000 x 40 %.1f ms (ratio %.2f); later open 8 x 40 %.1f ms, 4000 x 40 %.1f ms "
            "(ratio %.2f); worst event-loop turn begun in the second after: %.1f ms\n",
            column(smallFirstOpens, &Sample::seconds) * 1000,
            column(hugeFirstOpens, &Sample::seconds) * 1000,
            column(hugeFirstOpens, &Sample::seconds) / column(smallFirstOpens, &Sample::seconds),
            column(smallLaterOpens, &Sample::seconds) * 1000,
            column(hugeLaterOpens, &Sample::seconds) * 1000,
            column(hugeLaterOpens, &Sample::seconds) / column(smallLaterOpens, &Sample::seconds),
            std::max(worst(hugeFirstOpens), worst(hugeLaterOpens)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    readDisplays(argc, argv);
    benchmark::Initialize(&argc, argv);
    makeRuntime();
    seedHomes();
    Display x;
    if (x.start(true)) display = &x;
    Display bare;
    if (bare.start(false)) trayless = &bare;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printMedians();
    std::error_code ignored;
    for (const fs::path& home : {smallHome, largeHome, smallWindowHome, hugeHome, oddHome}) {
        fs::remove_all(home, ignored);
    }
    fs::remove_all(runtime, ignored);
    return 0;
}

// One look at the running applications (the poll behind launches and quits) with 300 processes
// of this user, next to a plain read of /proc's directory listing. Starts enough sleeping
// processes to reach 300, ten of them inside an application bundle; prints medians and the ratio
// for the steady poll and for the first look (every process read).

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/MedianTime.h"
#include "platform/NoWindowFocus.h"
#include "platform/SystemWorkspace.h"

namespace {

int ownProcesses() {
    int count = 0;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        struct stat status {};
        const std::string path = std::string("/proc/") + entry->d_name;
        if (::stat(path.c_str(), &status) == 0 && status.st_uid == ::geteuid()) ++count;
    }
    ::closedir(proc);
    return count;
}

// The anchor: the listing alone, numeric names collected.
std::size_t listProc() {
    std::vector<long> pids;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
            pids.push_back(std::strtol(entry->d_name, nullptr, 10));
        }
    }
    ::closedir(proc);
    return pids.size();
}

pid_t startSleeper(const char* program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execl(program, program, "600", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

using quorvel::bench::median;

template <typename Work>
double microseconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString bundle = folder.path() + QStringLiteral("/Sleeper.app/Contents");
    QDir().mkpath(bundle + QStringLiteral("/MacOS"));
    QFile info(bundle + QStringLiteral("/Info.plist"));
    if (!info.open(QIODevice::WriteOnly)) return 1;
    info.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.example.Sleeper</string>"
        "<key>CFBundleExecutable</key><string>Sleeper</string></dict></plist>\n");
    info.close();
    const QString sleeper = bundle + QStringLiteral("/MacOS/Sleeper");
    if (!QFile::copy(QStringLiteral("/bin/sleep"), sleeper)) return 1;
    const QByteArray sleeperPath = QFile::encodeName(sleeper);

    std::vector<pid_t> started;
    for (int i = 0; i < 10; ++i) started.push_back(startSleeper(sleeperPath.constData()));
    while (ownProcesses() < 300) started.push_back(startSleeper("/bin/sleep"));
    // Every child has exec'd and run long enough not to be a launcher any more: processes that
    // just started are read on every look.
    ::sleep(4);

    quorvel::NoWindowFocus focus;
    std::vector<double> firstLook;
    for (int round = 0; round < 20; ++round) {
        // A new workspace looks once, reading every process.
        firstLook.push_back(microseconds([&] {
            quorvel::SystemWorkspace fresh(focus,
                                           quorvel::SystemWorkspace::Options{.pollIntervalMs = 0});
        }));
    }
    quorvel::SystemWorkspace workspace(focus,
                                       quorvel::SystemWorkspace::Options{.pollIntervalMs = 0});
    workspace.refresh();
    std::size_t apps = 0;
    for (const auto& app : workspace.runningApplications()) apps += app.isBundle() ? 1 : 0;

    const int processes = ownProcesses();
    std::vector<double> poll;
    std::vector<double> listing;
    for (int round = 0; round < 200; ++round) {
        poll.push_back(microseconds([&] { workspace.refresh(); }));
        listing.push_back(microseconds([] { listProc(); }));
    }
    for (pid_t pid : started) ::kill(pid, SIGKILL);
    for (pid_t pid : started) ::waitpid(pid, nullptr, 0);

    const double pollMedian = median(poll);
    const double listingMedian = median(listing);
    std::printf(
        "%d processes of this user, %zu bundle apps seen; poll median %.1f us, /proc listing "
        "median %.1f us; ratio %.1f; first look (every process read) median %.1f us\n",
        processes, apps, pollMedian, listingMedian, pollMedian / listingMedian, median(firstLook));
    return 0;
}

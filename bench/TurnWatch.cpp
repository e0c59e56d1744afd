// Loaded into a Qt program with LD_PRELOAD by the start bench: a heartbeat timer of 1 ms on the
// program's event loop, from the application object's making on. When the loop was held up (a
// turn of its own work, or the program not yet answering), the beat comes late; each gap of 2 ms
// or more is written to the file named by QUORVEL_TURN_WATCH as "<end> <length>", nanoseconds,
// the end on the monotonic clock (the bench's steady clock). This sees every turn, where a
// question asked of the program from outside waits only for the turn it lands in.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long long reportedNs = 2'000'000;
int out = -1;
long long lastBeatNs = 0;

long long nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void beat() {
    const long long now = nowNs();
    const long long gap = now - lastBeatNs;
    lastBeatNs = now;
    if (gap < reportedNs) return;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %lld\n", now, gap);
    if (length > 0 && ::write(out, line, static_cast<size_t>(length)) < 0) {
        // The bench reads what came; a lost line only loses that gap.
    }
}

void startBeating() {
    const char* path = std::getenv("QUORVEL_TURN_WATCH");
    if (!path || !*path) return;
    out = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, &beat);
    lastBeatNs = nowNs();
    timer->start();
}

// Runs in the application object's constructor, before the program's own code goes on.
struct Registration {
    Registration() { qAddPreRoutine(&startBeating); }
} registration;

}  // namespace

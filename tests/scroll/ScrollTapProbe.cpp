// Starts the scroll tap and prints one JSON line per sample, for the X11 tests of the tap.
// First line: {"granted":…,"started":…}. Reads commands from stdin: "stop" stops the tap and
// prints {"stopped":true}; end of input quits.

#include <QGuiApplication>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/scroll/DockScrollTap.h"
#include "platform/scroll/X11InputMonitoringPermission.h"

using namespace quorvel;

namespace {

// Flushed line by line, because stdout into a pipe is block-buffered and a waiting reader would
// see nothing.
void print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    DockScrollTap tap(
        [](double x, double y) {
            return Point{x, y};
        },
        [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    X11InputMonitoringPermission permission;
    const bool granted = permission.preflight();
    // Without the permission the && skips start, so both flags print false. The casts below cut
    // toward zero: a deltaY of -1.5 prints as -1.
    const bool started = granted && tap.start([](const ScrollSample& s) {
        print("{\"deltaY\":" + std::to_string(static_cast<int>(s.deltaY)) +
              ",\"deltaX\":" + std::to_string(static_cast<int>(s.deltaX)) +
              ",\"x\":" + std::to_string(static_cast<int>(s.location.x)) + ",\"y\":" +
              std::to_string(static_cast<int>(s.location.y)) + ",\"option\":" + flag(s.option) +
              ",\"precise\":" + flag(s.precise) + ",\"momentum\":" + flag(s.momentum) + "}");
    });
    print("{\"granted\":" + flag(granted) + ",\"started\":" + flag(started) + "}");

    // Descriptor 0 is watched by the event loop, so waiting for a command does not hold the loop
    // up.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string command;
        // getline fails at end of input, which is how the parent ends the probe. An empty or
        // unknown line is ignored.
        if (!std::getline(std::cin, command)) {
            QGuiApplication::quit();
            return;
        }
        if (command == "stop") {
            // The second call tries stopping a tap that is already stopped. The answer is taken
            // from isRunning, so a tap still running after both calls prints false.
            tap.stop();
            tap.stop();
            print("{\"stopped\":" + flag(!tap.isRunning()) + "}");
        }
    });
    return QGuiApplication::exec();
}

/*
 * Turns Unix signals into Qt signals through a socket pair. The handler writes the signal number
 * as one byte to one end; a notifier on the other end wakes the event loop, where drain emits
 * received for each byte. Slots therefore run outside the signal handler and may use ordinary
 * code.
 */
#include "app/shell/UnixSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace quorvel {

namespace {

int writeEnd = -1;

// Only async-signal-safe calls here: one byte names the signal.
void forward(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // The end is non-blocking, so a full buffer loses the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

UnixSignals& UnixSignals::install() {
    static UnixSignals* installed = [] {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            qFatal("Quorvel: cannot make the signal socket: %s", std::strerror(errno));
        }
        ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
        // Set before the handlers are installed, so forward never sees -1.
        writeEnd = ends[1];
        auto* forwarder = new UnixSignals(ends[0]);
        struct sigaction action {};
        action.sa_handler = forward;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : handledSignals) ::sigaction(number, &action, nullptr);
        return forwarder;
    }();
    return *installed;
}

UnixSignals::UnixSignals(int readEnd)
    : readEnd_(readEnd),
      notifier_(std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read)) {
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UnixSignals::drain);
}

void UnixSignals::drain() {
    unsigned char bytes[16];
    ssize_t count = 0;
    // Reads until the non-blocking socket is empty; a byte of 15 is emitted as signal 15, SIGTERM.
    while ((count = ::read(readEnd_, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) emit received(bytes[i]);
    }
}

}  // namespace quorvel

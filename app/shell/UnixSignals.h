#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

namespace quorvel {

// Brings SIGTERM, SIGINT and SIGHUP into the event loop, so that they end the application
// through its normal quit (which writes the library) instead of killing it on the spot.
class UnixSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers once per process; later calls return the same object.
    static UnixSignals& install();

    static constexpr std::array<int, 3> handledSignals = {SIGTERM, SIGINT, SIGHUP};

signals:
    // On the main thread, once per delivery.
    void received(int signal);

private:
    explicit UnixSignals(int readEnd);
    void drain();

    int readEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace quorvel

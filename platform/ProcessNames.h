#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace quorvel {

// The names the kernel gives running processes.
namespace ProcessNames {

// A process as its stat line tells: an id with its start time names one process, as the id
// alone does not once it is taken again.
struct Process {
    qint64 pid = 0;
    char state = 0;  // 'Z' for one that ended and was not yet reaped
    qint64 parentPid = 0;
    quint64 startTime = 0;  // clock ticks after boot
    QByteArray command;     // the kernel's short name (at most 15 bytes)
};

// A line of /proc/<pid>/stat; none when it is not one.
std::optional<Process> parseStat(const QByteArray& line);
// One read of /proc/<pid>/stat; none when the process is gone or cannot be read.
std::optional<Process> read(qint64 pid);
// Whether the process is the Dock: a process named exactly "Dock".
bool isDock(qint64 pid);
bool isDock(const Process& process);

}  // namespace ProcessNames

}  // namespace quorvel

/*
 * Reads a process's stat file and cuts the line into a Process. read() fetches the text and hands
 * it to parseStat(), which works on text alone; isDock(pid) goes through both. Failure at either
 * step comes back as an empty optional.
 */
#include "platform/ProcessNames.h"

#include <fcntl.h>
#include <unistd.h>

#include <QList>

namespace quorvel::ProcessNames {

std::optional<Process> parseStat(const QByteArray& line) {
    // The name sits in parentheses and may hold anything, spaces and parentheses too.
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size()) return std::nullopt;
    // The split starts at the state, so the indexes count from there. In "7 (a b) S 1 ..." the
    // last parenthesis is at 6 and 'S' at 8; fields[0] is "S", fields[1] the parent 1, and
    // fields[19] the start time, hence the minimum of 20.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20) return std::nullopt;
    return Process{line.left(open).trimmed().toLongLong(), line.at(close + 2),
                   fields[1].toLongLong(), fields[19].toULongLong(),
                   line.mid(open + 1, close - open - 1)};
}

std::optional<Process> read(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    // Plain system calls: one small file, read in one go.
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    QByteArray line(1024, Qt::Uninitialized);
    const ssize_t length = ::read(file, line.data(), static_cast<size_t>(line.size()));
    ::close(file);
    if (length <= 0) return std::nullopt;
    line.truncate(static_cast<qsizetype>(length));
    return parseStat(line);
}

bool isDock(const Process& process) {
    return process.command == "Dock";
}

bool isDock(qint64 pid) {
    const std::optional<Process> process = read(pid);
    return process && isDock(*process);
}

}  // namespace quorvel::ProcessNames

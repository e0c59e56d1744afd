#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/BundleCache.h"
#include "platform/RunningApplication.h"

namespace quorvel {

// The processes of this user as /proc shows them, and which of them are applications.
//
// A process is an application when the program it runs is a bundle's declared executable
// (`X.app/Contents/MacOS/<CFBundleExecutable>`): either its executable file itself, or, for a
// script or a symbolic link, its first arguments, taken only when the kernel named the process
// after that file, so that `cat X.app/Contents/MacOS/x` is not mistaken for X. Children that a
// bundle process starts from the same bundle are part of that application, not apps of their
// own. Main thread only.
//
// Polling is cheap: a process seen before under the same /proc entry is read in full only once.
// Applications, and processes younger than a second (launchers exec their program right after
// they start), get one read of their status on every look, so that one that quit, was replaced
// or ran another program is noticed; other processes are not read again.
class ProcessTable {
public:
    explicit ProcessTable(QString procRoot = QStringLiteral("/proc"));

    bool canRead() const;
    // Applications in the order they were started.
    std::vector<RunningApplication> runningApplications();
    // Any process of this user; bundle fields filled when it is an application's.
    std::optional<RunningApplication> process(qint64 pid);
    // The parent of a process of this user; 0 when unknown.
    qint64 parentOf(qint64 pid) const;
    // The processes of this user below `pid`, nearest first.
    std::vector<qint64> descendants(qint64 pid) const;

private:
    struct Info {
        qint64 pid = 0;
        qint64 parentPid = 0;
        quint64 startTime = 0;
        QString executable;
        QByteArray command;     // the kernel's name for the process (at most 15 bytes)
        QStringList arguments;  // the first three
    };

    // A process as the last look left it, under its /proc entry's inode (a new process with the
    // same id gets a new entry).
    struct Known {
        quint64 inode = 0;
        quint64 look = 0;      // the last look that found it
        bool settled = false;  // had run for a second when last looked at
        std::optional<Info> info;
        std::optional<AppBundle> bundle;
    };
    struct Entry {
        qint64 pid = 0;
        quint64 inode = 0;
    };

    std::optional<Info> read(qint64 pid) const;
    std::vector<Entry> entries() const;
    std::vector<qint64> pids() const;
    // Whether a process read before still runs the same program, as far as one read of its
    // status tells; settles it once `oldEnough`.
    bool stillSame(qint64 pid, Known& known, bool oldEnough) const;
    std::optional<AppBundle> bundleOf(const Info& info);
    RunningApplication describe(const Info& info, const std::optional<AppBundle>& bundle) const;

    QString root_;
    QByteArray rootPath_;
    BundleCache cache_;
    std::unordered_map<qint64, Known> known_;
    quint64 look_ = 0;
};

}  // namespace quorvel

/*
 * Lists the process folder and keeps what it learned in known_, so that a look mostly compares
 * instead of reading. runningApplications() stamps the entries it finds with the look's number,
 * rereads those that are new, young or changed, drops those without the stamp, and then folds
 * children into their parent's application. read() gathers the facts, bundleOf() decides on the
 * bundle and describe() builds the result. process(), parentOf() and descendants() read afresh and
 * leave known_ alone, though process() shares the bundle cache.
 */
#include "platform/ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "platform/ProcessNames.h"

namespace quorvel {

namespace {

constexpr int commandLength = 15;  // the kernel keeps this many bytes of a process's name
constexpr int settleSeconds = 1;   // a process younger than this is read on every look

// Clock ticks since boot, the unit of a process's start time.
quint64 ticksSinceBoot() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    // Whole seconds and the rest are converted apart. At 100 ticks a second one tick is 10,000,000
    // ns, so 5.25 s gives 500 + 25 = 525.
    return static_cast<quint64>(now.tv_sec) * static_cast<quint64>(perSecond) +
           static_cast<quint64>(now.tv_nsec) / (1000000000ULL / static_cast<quint64>(perSecond));
}

// The start of a small file, through plain system calls: the poll reads several per second.
QByteArray readStart(const QByteArray& path, qsizetype size = 1024) {
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    QByteArray content(size, Qt::Uninitialized);
    const ssize_t length = ::read(file, content.data(), static_cast<size_t>(content.size()));
    ::close(file);
    content.truncate(length > 0 ? static_cast<qsizetype>(length) : 0);
    return content;
}

QString readLink(const QByteArray& path) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
    // readlink adds no terminator and does not tell when it cut the target short. A completely
    // filled buffer may hold a cut path, so it counts as a failure.
    if (length <= 0 || length >= target.size()) return {};
    target.truncate(length);
    return QFile::decodeName(target);
}

}  // namespace

ProcessTable::ProcessTable(QString procRoot)
    : root_(std::move(procRoot)), rootPath_(QFile::encodeName(root_)) {}

bool ProcessTable::canRead() const {
    return QFileInfo(root_ + QStringLiteral("/self/stat")).isFile();
}

std::optional<ProcessTable::Info> ProcessTable::read(qint64 pid) const {
    const QByteArray folder = rootPath_ + '/' + QByteArray::number(pid);
    struct stat status {};
    // The folder's owner is checked before anything in it is read. Another user's process gives
    // none here, as does one that has already gone.
    if (::stat(folder.constData(), &status) != 0 || status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    const std::optional<ProcessNames::Process> line =
        ProcessNames::parseStat(readStart(folder + "/stat"));
    if (!line) return std::nullopt;

    Info info;
    info.pid = pid;
    info.command = line->command;
    info.parentPid = line->parentPid;
    info.startTime = line->startTime;
    info.executable = readLink(folder + "/exe");
    // A program replaced on disk while it runs still names its old path.
    if (info.executable.endsWith(QLatin1String(" (deleted)"))) info.executable.chop(10);
    // Room for the first three arguments, each a path at most.
    const QByteArray commandLine = readStart(folder + "/cmdline", 3 * 4096 + 3);
    // Arguments end in a zero byte, so "a\0-x\0" splits into "a", "-x" and an empty piece.
    // bundleOf() skips such empty pieces.
    for (const QByteArray& argument : commandLine.split('\0')) {
        if (info.arguments.size() == 3) break;
        info.arguments << QFile::decodeName(argument);
    }
    return info;
}

std::optional<AppBundle> ProcessTable::bundleOf(const Info& info) {
    // Accepts a file only when the bundle around it declares that same file, so a helper beside
    // the main executable does not count. The file's path is tidied of "." and ".." parts before
    // the comparison; symbolic links are not followed.
    auto declaredBy = [&](const QString& file) -> std::optional<AppBundle> {
        const QString folder = AppBundle::bundleFolderOfExecutable(file);
        if (folder.isEmpty()) return std::nullopt;
        auto bundle = cache_.bundleAt(folder);
        if (!bundle || bundle->executablePath() != QDir::cleanPath(file)) return std::nullopt;
        return bundle;
    };
    if (auto bundle = declaredBy(info.executable)) return bundle;

    QString workingDirectory;
    for (QString argument : info.arguments) {
        if (argument.isEmpty()) continue;
        const QByteArray name = QFile::encodeName(QFileInfo(argument).fileName());
        // The kernel's name is cut to 15 bytes, so the file name is cut alike: a script
        // "photo-organizer-start" matches the command "photo-organizer".
        if (name.left(commandLength) != info.command) continue;
        if (QDir::isRelativePath(argument)) {
            // The working directory is looked up at the first relative argument that passes the
            // name check, and reused for later ones. Without it a relative path cannot be placed,
            // so the argument is passed over.
            if (workingDirectory.isEmpty()) {
                workingDirectory =
                    readLink(rootPath_ + '/' + QByteArray::number(info.pid) + "/cwd");
            }
            if (workingDirectory.isEmpty()) continue;
            argument = workingDirectory + QLatin1Char('/') + argument;
        }
        if (auto bundle = declaredBy(argument)) return bundle;
    }
    return std::nullopt;
}

RunningApplication ProcessTable::describe(const Info& info,
                                          const std::optional<AppBundle>& bundle) const {
    RunningApplication app;
    app.pid = info.pid;
    app.executablePath = info.executable;
    if (bundle) {
        app.bundlePath = bundle->path;
        app.bundleIdentifier = bundle->bundleIdentifier;
        app.name = bundle->name;
        // For a script the process's own executable is the interpreter, so the bundle's declared
        // file takes its place.
        app.executablePath = bundle->executablePath();
        app.regular = bundle->regular;
    } else {
        app.name = QString::fromUtf8(info.command);
    }
    return app;
}

bool ProcessTable::stillSame(qint64 pid, Known& known, bool oldEnough) const {
    // Answers without touching the disk for a process that could not be read and for a settled one
    // outside a bundle. This test must come first, as the code below dereferences known.info.
    if (!known.info || (known.settled && !known.bundle)) return true;
    const std::optional<ProcessNames::Process> status =
        ProcessNames::parseStat(readStart(rootPath_ + '/' + QByteArray::number(pid) + "/stat"));
    // Ended (a zombie runs nothing), replaced by another process, or running another program
    // (the kernel renames a process that execs).
    if (!status || status->state == 'Z' || status->startTime != known.info->startTime ||
        status->command != known.info->command) {
        return false;
    }
    // Settling is one-way: once set, a later look cannot take it back; only a full reread sets it
    // anew.
    known.settled = known.settled || oldEnough;
    return true;
}

std::vector<RunningApplication> ProcessTable::runningApplications() {
    const quint64 now = ticksSinceBoot();
    const quint64 settle = static_cast<quint64>(settleSeconds * ::sysconf(_SC_CLK_TCK));
    // Updated in place: a look at an unchanged system allocates nothing per process.
    ++look_;
    for (const Entry& entry : entries()) {
        // A process id not seen before gets a blank record here. Its inode of 0 does not match the
        // entry's, so it goes on to the full read.
        Known& known = known_[entry.pid];
        if (known.inode == entry.inode) {
            // The clock was read before the folder was listed, so a process may have started after
            // `now`. With now 1000 and start 1005 the min makes the age 0; a plain unsigned
            // subtraction would wrap to a huge age and settle it at once.
            const bool oldEnough =
                known.info && now - std::min(now, known.info->startTime) >= settle;
            // A young process may have been read between its exec's new name and its new
            // arguments, which the kernel sets a moment later: it is read in full until it settles.
            const bool young = known.info && !known.settled && !oldEnough;
            // With looks at ages 0.3 s and 1.2 s, the first reads the process in full and leaves
            // it unsettled. The second finds it old enough, compares its status once and settles
            // it if nothing changed.
            if (!young && stillSame(entry.pid, known, oldEnough)) {
                known.look = look_;
                continue;
            }
        }
        known.inode = entry.inode;
        known.look = look_;
        known.info = read(entry.pid);
        // Another user's process stays another user's.
        known.settled = !known.info || now - std::min(now, known.info->startTime) >= settle;
        known.bundle = known.info ? bundleOf(*known.info) : std::nullopt;
    }
    // A record with an older stamp was not in the folder this time. Dropping it keeps the map from
    // growing with ended processes; if the folder cannot be opened, everything is forgotten.
    std::erase_if(known_, [&](const auto& item) { return item.second.look != look_; });

    // Refers into known_, and `apps` below points into `found`. Neither container may change from
    // the moment it is referred to until the result is built.
    struct Found {
        const Info& info;
        const AppBundle& bundle;
    };
    std::vector<Found> found;
    for (const auto& [pid, known] : known_) {
        if (known.info && known.bundle) found.push_back({*known.info, *known.bundle});
    }

    QHash<qint64, QString> bundleOfPid;
    for (const Found& f : found) bundleOfPid.insert(f.info.pid, f.bundle.path);
    std::vector<const Found*> apps;
    for (const Found& f : found) {
        // If 500 starts 510 from the same bundle, 510's parent maps to the same path and only 500
        // is listed. Were 500 to quit first, no bundle would be found under that id and 510 would
        // be listed itself.
        if (bundleOfPid.value(f.info.parentPid) == f.bundle.path) continue;
        apps.push_back(&f);
    }
    // The map has no useful order, and two processes can start within one tick. The id breaks such
    // ties, so that the order stays the same from look to look.
    std::sort(apps.begin(), apps.end(), [](const Found* a, const Found* b) {
        if (a->info.startTime != b->info.startTime) return a->info.startTime < b->info.startTime;
        return a->info.pid < b->info.pid;
    });

    std::vector<RunningApplication> result;
    for (const Found* f : apps) result.push_back(describe(f->info, f->bundle));
    return result;
}

std::vector<ProcessTable::Entry> ProcessTable::entries() const {
    std::vector<Entry> all;
    DIR* folder = ::opendir(rootPath_.constData());
    if (!folder) return all;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long long pid = std::strtoll(entry->d_name, &end, 10);
        // Keeps only names that are a positive number to their last character; "self" gives 0 and
        // "12a" stops early, so both are left out.
        if (pid > 0 && end && *end == '\0') all.push_back({pid, entry->d_ino});
    }
    ::closedir(folder);
    return all;
}

std::vector<qint64> ProcessTable::pids() const {
    std::vector<qint64> all;
    for (const Entry& entry : entries()) all.push_back(entry.pid);
    return all;
}

qint64 ProcessTable::parentOf(qint64 pid) const {
    auto info = read(pid);
    return info ? info->parentPid : 0;
}

// Notes every process under its parent in one pass, then walks down level by level. If 10 has the
// children 12 and 11, and 11 has 20, the result is 11, 12, 20.
std::vector<qint64> ProcessTable::descendants(qint64 pid) const {
    QMultiHash<qint64, qint64> children;
    for (qint64 other : pids()) {
        if (auto info = read(other)) children.insert(info->parentPid, other);
    }
    std::vector<qint64> found;
    std::vector<qint64> queue = {pid};
    // The parents were read at different moments and may not form a proper tree, so the limit ends
    // a walk that would go round in circles. It is tested between parents, so the last one's
    // children can take the list past 4096.
    for (std::size_t next = 0; next < queue.size() && found.size() < 4096; ++next) {
        QList<qint64> below = children.values(queue[next]);
        std::sort(below.begin(), below.end());
        for (qint64 child : below) {
            found.push_back(child);
            queue.push_back(child);
        }
    }
    return found;
}

std::optional<RunningApplication> ProcessTable::process(qint64 pid) {
    auto info = read(pid);
    if (!info) return std::nullopt;
    return describe(*info, bundleOf(*info));
}

}  // namespace quorvel

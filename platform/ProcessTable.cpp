#include "platform/ProcessTable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int commandLength = 15;  // the kernel keeps this many bytes of a process's name

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    return file.read(64 * 1024);
}

QString readLink(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(encoded.constData(), target.data(), target.size());
    if (length <= 0 || length >= target.size()) return {};
    target.truncate(length);
    return QFile::decodeName(target);
}

}  // namespace

ProcessTable::ProcessTable(QString procRoot) : root_(std::move(procRoot)) {}

bool ProcessTable::canRead() const {
    return QFileInfo(root_ + QStringLiteral("/self/stat")).isFile();
}

std::optional<ProcessTable::Info> ProcessTable::read(qint64 pid) const {
    const QString folder = root_ + QLatin1Char('/') + QString::number(pid);
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 ||
        status.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    const QByteArray stat = readSmallFile(folder + QStringLiteral("/stat"));
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open) return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 20) return std::nullopt;

    Info info;
    info.pid = pid;
    info.command = stat.mid(open + 1, close - open - 1);
    info.parentPid = fields[1].toLongLong();
    info.startTime = fields[19].toULongLong();
    info.executable = readLink(folder + QStringLiteral("/exe"));
    // A program replaced on disk while it runs still names its old path.
    if (info.executable.endsWith(QLatin1String(" (deleted)"))) info.executable.chop(10);
    const QByteArray commandLine = readSmallFile(folder + QStringLiteral("/cmdline"));
    for (const QByteArray& argument : commandLine.split('\0')) {
        if (info.arguments.size() == 3) break;
        info.arguments << QFile::decodeName(argument);
    }
    return info;
}

std::optional<AppBundle> ProcessTable::bundleOf(const Info& info) {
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
        if (name.left(commandLength) != info.command) continue;
        if (QDir::isRelativePath(argument)) {
            if (workingDirectory.isEmpty()) {
                workingDirectory = readLink(root_ + QLatin1Char('/') + QString::number(info.pid) +
                                            QStringLiteral("/cwd"));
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
        app.executablePath = bundle->executablePath();
        app.regular = bundle->regular;
    } else {
        app.name = QString::fromUtf8(info.command);
    }
    return app;
}

std::vector<RunningApplication> ProcessTable::runningApplications() {
    struct Found {
        Info info;
        AppBundle bundle;
    };
    std::vector<Found> found;
    for (qint64 pid : pids()) {
        auto info = read(pid);
        if (!info) continue;
        if (auto bundle = bundleOf(*info)) found.push_back({std::move(*info), std::move(*bundle)});
    }

    QHash<qint64, QString> bundleOfPid;
    for (const Found& f : found) bundleOfPid.insert(f.info.pid, f.bundle.path);
    std::vector<const Found*> apps;
    for (const Found& f : found) {
        if (bundleOfPid.value(f.info.parentPid) == f.bundle.path) continue;
        apps.push_back(&f);
    }
    std::sort(apps.begin(), apps.end(), [](const Found* a, const Found* b) {
        if (a->info.startTime != b->info.startTime) return a->info.startTime < b->info.startTime;
        return a->info.pid < b->info.pid;
    });

    std::vector<RunningApplication> result;
    for (const Found* f : apps) result.push_back(describe(f->info, f->bundle));
    return result;
}

std::vector<qint64> ProcessTable::pids() const {
    std::vector<qint64> all;
    for (const QString& entry : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (isNumber && pid > 0) all.push_back(pid);
    }
    return all;
}

qint64 ProcessTable::parentOf(qint64 pid) const {
    auto info = read(pid);
    return info ? info->parentPid : 0;
}

std::vector<qint64> ProcessTable::descendants(qint64 pid) const {
    QMultiHash<qint64, qint64> children;
    for (qint64 other : pids()) {
        if (auto info = read(other)) children.insert(info->parentPid, other);
    }
    std::vector<qint64> found;
    std::vector<qint64> queue = {pid};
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

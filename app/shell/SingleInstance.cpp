#include "app/shell/SingleInstance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>

#include "app/shell/ShellLog.h"
#include "base/Files.h"

namespace quorvel {

namespace {

const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray reopenAnswer = QByteArrayLiteral("ok\n");
constexpr int backlog = 50;

// The user's own folder in the temporary folder; none when what is there is not private.
QString temporaryFolder() {
    try {
        return QFile::decodeName(
            files::privateTemporaryFolder("cannot make the lock folder").c_str());
    } catch (const std::filesystem::filesystem_error&) {
        return {};
    }
}

// None when the path does not fit a socket address.
std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return address;
}

sockaddr* asAddress(sockaddr_un& address) {
    return reinterpret_cast<sockaddr*>(&address);
}

int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

// Waits for `events` on `fd` until the deadline; false on time-out or error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    while (true) {
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, remainingMs(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// One connected client: reads a single request line without blocking, answers it and closes.
class Client : public QObject {
public:
    Client(int fd, SingleInstance& instance) : QObject(&instance), fd_(fd), instance_(instance) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Client::readable);
        // A client that never says anything is dropped.
        QTimer::singleShot(SingleInstance::requestTimeoutMs, this, &Client::drop);
    }
    ~Client() override { closeSocket(); }

private:
    void readable() {
        char chunk[SingleInstance::maxRequestBytes + 1];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (got <= 0) {
            drop();
            return;
        }
        received_.append(chunk, got);
        const qsizetype end = received_.indexOf('\n');
        if (end < 0) {
            // Nothing but a short request line is expected.
            if (received_.size() > SingleInstance::maxRequestBytes) drop();
            return;
        }
        if (received_.left(end + 1) == reopenRequest) {
            // A fresh socket's buffer always takes a few bytes at once.
            (void)::send(fd_, reopenAnswer.constData(),
                         static_cast<std::size_t>(reopenAnswer.size()), MSG_NOSIGNAL);
            drop();
            emit instance_.reopenRequested();
            return;
        }
        drop();
    }

    void drop() {
        closeSocket();
        deleteLater();
    }

    void closeSocket() {
        if (fd_ < 0) return;
        notifier_->setEnabled(false);
        ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    SingleInstance& instance_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray received_;
};

// Sends the request on a connected socket and reads the answer line.
bool askOnce(int fd, const QDeadlineTimer& deadline) {
    if (!waitFor(fd, POLLOUT, deadline) ||
        ::send(fd, reopenRequest.constData(), static_cast<std::size_t>(reopenRequest.size()),
               MSG_NOSIGNAL) != reopenRequest.size())
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < SingleInstance::maxRequestBytes) {
        if (!waitFor(fd, POLLIN, deadline)) return false;
        char chunk[SingleInstance::maxRequestBytes];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got <= 0) return false;
        answer.append(chunk, got);
    }
    return answer.left(answer.indexOf('\n') + 1) == reopenAnswer;
}

}  // namespace

QString SingleInstance::defaultBasePath() {
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Never the session's runtime folder: a launch that sees XDG_RUNTIME_DIR and one that does
    // not must meet at the same lock, and the later one must find the first's socket beside it.
    QString folder = temporaryFolder();
    // The settings folder is the user's own too, but may lie on a network share.
    if (folder.isEmpty()) {
        folder = settings + QLatin1Char('/') + QCoreApplication::organizationName();
        QDir().mkpath(folder);
    }
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(settings).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    return folder +
           QStringLiteral("/quorvel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

SingleInstance::SingleInstance(QString basePath, QObject* parent)
    : QObject(parent), basePath_(std::move(basePath)), lock_(lockPath()) {
    // A lock file is stale only when its process is gone, however long it has been held.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        acceptor_.reset();
        ::close(listener_);
        listener_ = -1;
        QFile::remove(socketPath());
    }
    if (lock_.isLocked()) lock_.unlock();
}

bool SingleInstance::claim() {
    if (listener_ >= 0 || claimed_) return true;
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) return false;
        // Without a usable lock folder there is no telling other instances apart; running
        // beats refusing to start.
        qCWarning(shellLog, "Quorvel: cannot make %s; not checking for another instance",
                  qPrintable(lockPath()));
        claimed_ = true;
        return true;
    }
    claimed_ = true;
    if (!listen()) {
        qCWarning(shellLog, "Quorvel: cannot listen on %s: %s", qPrintable(socketPath()),
                  std::strerror(errno));
    }
    return true;
}

bool SingleInstance::listen() {
    std::optional<sockaddr_un> address = addressOf(socketPath());
    if (!address) {
        errno = ENAMETOOLONG;
        return false;
    }
    // A socket left by an instance that died is in the way; the lock says none is alive.
    ::unlink(address->sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only the user may connect; the mode is set before anyone can, as listening comes after.
    if (::bind(fd, asAddress(*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRWXU) != 0 || ::listen(fd, backlog) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(address->sun_path);
        errno = error;
        return false;
    }
    listener_ = fd;
    acceptor_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(acceptor_.get(), &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (true) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // none left (or out of descriptors: the next wake-up tries again)
        }
        new Client(fd, *this);
    }
}

bool SingleInstance::heldByQuorvel() const {
    struct stat info {};
    if (::lstat(QFile::encodeName(lockPath()).constData(), &info) != 0) return true;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid()) return false;
    // A lock of ours names the live process that holds it.
    qint64 pid = 0;
    QString host;
    QString application;
    return lock_.getLockInfo(&pid, &host, &application) && pid > 0;
}

bool SingleInstance::askToReopen(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    std::optional<sockaddr_un> address = addressOf(socketPath());
    if (!address) return false;
    // The first instance may hold its lock a moment before it listens.
    while (true) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // A local connection is made at once or refused (EAGAIN: its queue is full for now).
        if (::connect(fd, asAddress(*address), sizeof *address) == 0) {
            const bool answered = askOnce(fd, deadline);
            ::close(fd);
            return answered;
        }
        ::close(fd);
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

}  // namespace quorvel

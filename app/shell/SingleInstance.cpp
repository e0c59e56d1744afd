#include "app/shell/SingleInstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace quorvel {

namespace {

const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray reopenAnswer = QByteArrayLiteral("ok\n");
constexpr int requestTimeoutMs = 2000;

QString usableRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return {};
    const QFileInfo info(runtime);
    if (!info.isDir() || !info.isWritable() || info.ownerId() != ::getuid()) return {};
    return runtime;
}

}  // namespace

QString SingleInstance::defaultBasePath() {
    QString folder = usableRuntimeFolder();
    if (folder.isEmpty()) folder = QDir::tempPath();
    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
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
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lock_.isLocked()) lock_.unlock();
}

bool SingleInstance::claim() {
    if (server_ || claimed_) return true;
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) return false;
        // Without a usable lock folder there is no telling other instances apart; running
        // beats refusing to start.
        qWarning("Quorvel: cannot make %s; not checking for another instance",
                 qPrintable(lockPath()));
        claimed_ = true;
        return true;
    }
    claimed_ = true;
    // A socket left by an instance that died is in the way.
    QLocalServer::removeServer(socketPath());
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        qWarning("Quorvel: cannot listen on %s: %s", qPrintable(socketPath()),
                 qPrintable(server->errorString()));
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    server_ = std::move(server);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Nothing but a short request line is expected.
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == reopenRequest) {
                socket->write(reopenAnswer);
                socket->flush();
                emit reopenRequested();
            }
            socket->disconnectFromServer();
        });
        // A client that never says anything is dropped.
        QTimer::singleShot(requestTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

bool SingleInstance::askToReopen(int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    auto remaining = [&deadline] {
        return static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
    };
    // The first instance may hold its lock a moment before it listens.
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(remaining())) {
            socket.write(reopenRequest);
            if (!socket.waitForBytesWritten(remaining())) return false;
            while (!socket.canReadLine()) {
                if (deadline.hasExpired() || !socket.waitForReadyRead(remaining())) return false;
            }
            return socket.readLine(64) == reopenAnswer;
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
}

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace quorvel {

// One running Quorvel per user and settings folder. The first instance holds a lock file and
// listens on a local socket next to it; a later launch finds the lock taken, asks the first to
// reopen through the socket and ends. A lock left by a process that died is taken over.
// The socket is a plain Unix-domain stream socket that only the user may reach; the request is
// the line "reopen", answered by "ok".
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The folder of the lock and the socket, one that only the user can change: a folder of the
    // user's own in the temporary folder (quorvel-<uid>, made with mode 0700), else the settings
    // folder; never XDG_RUNTIME_DIR, which one launch may see and another not. The names carry
    // the user's id and a digest of the settings folder, so that a demo with a folder of its own
    // runs beside the real one.
    static QString defaultBasePath();

    // A client that has not sent its request line by then is dropped.
    static constexpr int requestTimeoutMs = 2000;
    // Longest request line read; more bytes than this without a line end drop the client.
    static constexpr int maxRequestBytes = 64;

    explicit SingleInstance(QString basePath = defaultBasePath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens; false when another live instance holds it. True also when no
    // lock can be made at all (the instance then runs unguarded).
    bool claim();
    // Whether this instance listens for later launches.
    bool isListening() const { return listener_ >= 0; }

    // After claim() failed: whether what holds the lock is a Quorvel of this user, which can be
    // asked to reopen; false when the name is taken by something else (a file that is not a
    // lock of ours, or another user's).
    bool heldByQuorvel() const;

    // From a later launch: asks the running instance to reopen, waiting up to `timeoutMs` for
    // it to answer. False when no instance answered.
    bool askToReopen(int timeoutMs = 3000) const;

    QString socketPath() const { return basePath_ + QStringLiteral(".socket"); }
    QString lockPath() const { return basePath_ + QStringLiteral(".lock"); }

signals:
    // A later launch asked this instance to reopen.
    void reopenRequested();

private:
    bool listen();
    void accept();

    QString basePath_;
    QLockFile lock_;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> acceptor_;
    bool claimed_ = false;
};

}  // namespace quorvel

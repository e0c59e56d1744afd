#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace quorvel {

// One running Quorvel per user and settings folder. The first instance holds a lock file and
// listens on a local socket next to it; a later launch finds the lock taken, asks the first to
// reopen through the socket and ends. A lock left by a process that died is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The folder of the lock and the socket: XDG_RUNTIME_DIR when it is usable, else the
    // temporary folder; the names carry the user's id and a digest of the settings folder, so
    // that a demo with a folder of its own runs beside the real one.
    static QString defaultBasePath();

    explicit SingleInstance(QString basePath = defaultBasePath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens; false when another live instance holds it. True also when no
    // lock can be made at all (the instance then runs unguarded).
    bool claim();
    // Whether this instance listens for later launches.
    bool isListening() const { return server_ != nullptr; }

    // From a later launch: asks the running instance to reopen, waiting up to `timeoutMs` for
    // it to answer. False when no instance answered.
    bool askToReopen(int timeoutMs = 3000) const;

    QString socketPath() const { return basePath_ + QStringLiteral(".socket"); }
    QString lockPath() const { return basePath_ + QStringLiteral(".lock"); }

signals:
    // A later launch asked this instance to reopen.
    void reopenRequested();

private:
    void accept();

    QString basePath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
    bool claimed_ = false;
};

}  // namespace quorvel

/*
 * Answers HTTPS requests on a loopback port from a table of paths. accept() collects each socket's
 * bytes until a request head is complete, logs its method and path, and gives the table's entry,
 * or a 404, to respond(). That sends a trickle, an endless flood, a file in pieces or a body in
 * one go. The last two announce their length and hang up once sent; the first two go on until the
 * client leaves. Everything is driven by signals and timers, so a test must keep the event loop
 * running while it waits.
 */
#include "tests/updater/LoopbackHttpsServer.h"

#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace quorvel::test {

namespace {

// Gives an empty array when the file can't be opened, so a missing certificate or key shows up
// later, as a failed handshake.
QByteArray readData(const char* name) {
    QFile file(QStringLiteral(QUORVEL_TEST_DATA "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray reason(int status) {
    return status < 300 ? "OK" : "Status";
}

}  // namespace

void LoopbackHttpsServer::trustTestCertificate() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromData(readData("tls/test-cert.pem")));
    // The default configuration belongs to the whole process and is picked up by connections set
    // up afterwards, so this has to run before a client connects.
    QSslConfiguration::setDefaultConfiguration(configuration);
}

LoopbackHttpsServer::LoopbackHttpsServer() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(readData("tls/test-cert.pem")));
    configuration.setPrivateKey(QSslKey(readData("tls/test-key.pem"), QSsl::Rsa));
    // The server asks for no client certificate; the client still checks the server's.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpsServer::accept);
    // Port 0 lets the system choose a free port, so test processes can run side by side. url()
    // reads the chosen port back.
    server_.listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpsServer::url(const QByteArray& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2")
                    .arg(server_.serverPort())
                    .arg(QString::fromLatin1(path)));
}

void LoopbackHttpsServer::accept() {
    while (QTcpSocket* pending = server_.nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(pending);
        if (!socket) continue;
        socket->setParent(this);
        // The buffer has to survive from one readyRead to the next, because a request head may
        // arrive in several pieces. It is freed when its socket is destroyed.
        auto* buffer = new QByteArray;
        connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (!buffer->contains("\r\n\r\n")) return;
            // "GET /feed HTTP/1.1" splits into "GET", "/feed" and "HTTP/1.1"; the first two are
            // logged, and the second is the key for the table.
            const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            if (line.size() < 2) return;
            requests.append({line[0], line[1]});
            respond(socket, line[0], routes_.value(line[1], Response{404, "missing", false}));
        });
        // Deleting the socket also deletes its children, the timers and the open file of
        // respond(), so an endless answer stops when the client disconnects.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackHttpsServer::respond(QSslSocket* socket, const QByteArray& method,
                                  const Response& response) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    if (response.endless || response.trickleMs > 0) {
        // With no Content-Length the client can't tell the size beforehand; such a body ends only
        // when the connection closes.
        head += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        socket->write(head);
        auto* pump = new QTimer(socket);
        if (response.trickleMs > 0) {
            connect(pump, &QTimer::timeout, socket,
                    [socket, byte = response.body.left(1)] { socket->write(byte); });
            pump->start(response.trickleMs);
            return;
        }
        connect(pump, &QTimer::timeout, socket, [socket, body = response.body] {
            // A piece is added only while less than 1 MiB waits, so a slow client can't make the
            // flood pile up in this process.
            if (socket->bytesToWrite() < 1024 * 1024) socket->write(body);
        });
        pump->start(1);
        return;
    }
    // Runs after each write; disconnecting only on an empty buffer keeps the end of the body from
    // being cut off.
    auto hangUpWhenSent = [socket] {
        if (socket->bytesToWrite() == 0) socket->disconnectFromHost();
    };
    if (!response.bodyFile.isEmpty()) {
        auto* file = new QFile(response.bodyFile, socket);
        if (!file->open(QIODevice::ReadOnly)) return;
        head +=
            "Content-Length: " + QByteArray::number(file->size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        // A piece at a time: the body is never whole in memory, on either side.
        auto* pump = new QTimer(socket);
        connect(pump, &QTimer::timeout, socket, [socket, file, pump, hangUpWhenSent] {
            // Counts both the plain bytes and those already encrypted but not yet sent, since
            // either can pile up when the client reads slowly.
            if (socket->encryptedBytesToWrite() + socket->bytesToWrite() > 1024 * 1024) return;
            if (!file->atEnd()) {
                socket->write(file->read(256 * 1024));
                return;
            }
            pump->stop();
            connect(socket, &QSslSocket::bytesWritten, socket, hangUpWhenSent);
            // The last bytes may be gone before the connection above is made, and then no further
            // bytesWritten would come to close the socket.
            hangUpWhenSent();
        });
        pump->start(1);
        return;
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) +
            "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    // A HEAD request gets the same Content-Length but no body, as HTTP demands.
    if (method != "HEAD") socket->write(response.body);
    connect(socket, &QSslSocket::bytesWritten, socket, hangUpWhenSent);
}

}  // namespace quorvel::test

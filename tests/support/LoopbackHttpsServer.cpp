/*
 * Serves canned HTTPS answers on the loopback address, so client code can be tested without a
 * network. Each accepted socket goes to serve(), which gathers a request head, records it and
 * passes it to respond(), which looks the path up in the routes. An answer is either sent whole
 * and followed by a hang-up, or kept going until the connection ends. Everything runs on Qt
 * signals and timers, so the thread needs a running event loop.
 */
#include "tests/support/LoopbackHttpsServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <memory>

namespace quorvel::test {

namespace {

QString tlsFile(const char* name) {
    return QStringLiteral(QUORVEL_TEST_DATA "/tls/") + QString::fromLatin1(name);
}

QByteArray reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        default:
            return "Status";
    }
}

// Closes the connection once the socket has nothing left to write. The direct call at the end
// covers data that has already gone, after which no bytesWritten signal might come.
void hangUpWhenSent(QSslSocket* socket) {
    auto hangUp = [socket] {
        if (socket->bytesToWrite() == 0) socket->disconnectFromHost();
    };
    QObject::connect(socket, &QSslSocket::bytesWritten, socket, hangUp);
    hangUp();
}

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer() {
    // A static local is initialised once, so the certificate joins the process-wide defaults a
    // single time however many servers are made.
    static const bool trusted = (trustTestCertificate(), true);
    (void)trusted;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(tlsFile("test-cert.pem")));
    QFile key(tlsFile("test-key.pem"));
    if (key.open(QIODevice::ReadOnly))
        configuration.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
    // The server asks its clients for no certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    // Counted when the handshake starts, so a client that then rejects the certificate counts too.
    connect(&server_, &QSslServer::startedEncryptionHandshake, this, [this] { ++connections; });
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // gives null. The cast holds because a QSslServer queues QSslSocket objects.
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
    // With no port named the system picks a free one, so servers do not collide; url() asks for it
    // afterwards.
    server_.listen(QHostAddress::LocalHost);
}

void LoopbackHttpsServer::trustTestCertificate() {
    // Extends a copy of the defaults and puts it back, which keeps the authorities already there.
    // Only connections configured after this call pick it up.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(tlsFile("test-cert.pem")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QUrl LoopbackHttpsServer::url(const QString& path, const QString& host) const {
    QUrl made;
    made.setScheme(QStringLiteral("https"));
    made.setHost(host);
    made.setPort(port());
    made.setPath(path);
    return made;
}

void LoopbackHttpsServer::hangUp() {
    // abort() drops unsent data at once. Sockets are deleted through deleteLater, so the pointers
    // in this list stay valid during the loop.
    for (QSslSocket* socket : server_.findChildren<QSslSocket*>()) socket->abort();
}

void LoopbackHttpsServer::serve(QSslSocket* socket) {
    // One buffer for each connection, kept alive by the handler below.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // A head may arrive in several pieces; wait for the blank line that ends it.
        if (end < 0) return;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below removes.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() < 2) return;
        Request request{first[0], first[1], {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Only the first colon separates, so "Host: localhost:8443" gives "host" and
            // "localhost:8443". Names are put in lower case, so tests must look them up that way.
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        // Recorded before answering, so a test that has its response also finds the request.
        requests.append(request);
        respond(socket, request);
    });
}

void LoopbackHttpsServer::respond(QSslSocket* socket, const Request& request) {
    const auto found = routes.find(request.path);
    // The path is matched exactly as sent, including any query. An unknown one gets a 404 with the
    // body "missing".
    const Route route = found == routes.end() ? Route{404, {}, "missing"} : found->second;
    // Left without its closing blank line, because each way of sending adds its own last headers
    // first.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " + reason(route.status) +
                      "\r\nConnection: close\r\n";
    for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
    switch (route.mode) {
        case Route::Mode::whole:
            if (!route.bodyFile.isEmpty()) return sendFile(socket, route.bodyFile, head);
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n\r\n";
            // A HEAD request gets the length the body would have, but no body.
            socket->write(request.method == "HEAD" ? head : head + route.body);
            hangUpWhenSent(socket);
            return;
        case Route::Mode::trickleForever: {
            // No length is announced, so the client cannot tell when the body is complete. The
            // timer belongs to the socket and ends with it.
            socket->write(head + "\r\n");
            auto* timer = new QTimer(socket);
            const QByteArray byte = route.body.isEmpty() ? QByteArray(" ") : route.body.left(1);
            connect(timer, &QTimer::timeout, socket, [socket, byte] { socket->write(byte); });
            timer->start(route.trickleMs);
            return;
        }
        case Route::Mode::floodForever: {
            socket->write(head + "\r\n");
            auto* timer = new QTimer(socket);
            const QByteArray body = route.body.isEmpty() ? QByteArray(16384, ' ') : route.body;
            connect(timer, &QTimer::timeout, socket, [socket, body] {
                // Skips a tick while 1 MiB is waiting, so a slow reader does not make the queue
                // grow without end.
                if (socket->bytesToWrite() < 1024 * 1024) socket->write(body);
            });
            timer->start(1);
            return;
        }
    }
}

void LoopbackHttpsServer::sendFile(QSslSocket* socket, const QString& path, QByteArray head) {
    auto* file = new QFile(path, socket);
    if (!file->open(QIODevice::ReadOnly)) return;
    head += "Content-Length: " + QByteArray::number(file->size()) + "\r\n\r\n";
    socket->write(head);
    // A piece at a time: the body is never whole in memory, on either side.
    auto* pump = new QTimer(socket);
    connect(pump, &QTimer::timeout, socket, [socket, file, pump] {
        // Counts both plain and encrypted bytes, since data moves from one queue to the other.
        // With pieces of 256 KiB, about 1.25 MiB waits at most.
        if (socket->encryptedBytesToWrite() + socket->bytesToWrite() > 1024 * 1024) return;
        if (!file->atEnd()) {
            socket->write(file->read(256 * 1024));
            return;
        }
        // Stopped first, so no later tick reaches this branch again while the last bytes drain.
        pump->stop();
        hangUpWhenSent(socket);
    });
    pump->start(1);
}

}  // namespace quorvel::test

/*
 * Answers HTTPS requests on the loopback address from the routes table and records what it
 * receives. The constructor sets up TLS and listens; a connection that completes its handshake
 * goes to serve, which gathers bytes up to the end of the headers, records the request and hands
 * it to answer. All of this is driven by signals, so the owning thread's event loop must run for a
 * client to get a reply. Routes are looked up when a request arrives, so they may be changed
 * between requests.
 */
#include "tests/more-apps/TestHttpsServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace quorvel::test {

namespace {

// QUORVEL_TEST_DATA must be a string literal, since it is joined to its neighbour at compile time.
QString tlsFile(const char* name) {
    return QStringLiteral(QUORVEL_TEST_DATA "/tls/") + QString::fromLatin1(name);
}

// Other codes, 404 included, get a placeholder, because HTTP clients go by the number and not by
// the phrase.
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

}  // namespace

TestHttpsServer::TestHttpsServer() {
    // The static's initializer runs once per process, so later servers do not add the certificate
    // again.
    static const bool trusted = (trustTestCertificate(), true);
    (void)trusted;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(tlsFile("test-cert.pem")));
    QFile key(tlsFile("test-key.pem"));
    if (key.open(QIODevice::ReadOnly))
        configuration.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    // Counts handshakes begun, so a client that then rejects the certificate is counted too.
    connect(&server_, &QSslServer::startedEncryptionHandshake, this, [this] { ++connections; });
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
    // With no port given the system picks a free one, which port() and url() report.
    server_.listen(QHostAddress::LocalHost);
}

// Extends the process-wide default configuration, so it must run before a client takes its copy of
// that default.
void TestHttpsServer::trustTestCertificate() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(tlsFile("test-cert.pem")));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QUrl TestHttpsServer::url(const QString& path, const QString& host) const {
    QUrl made;
    made.setScheme(QStringLiteral("https"));
    made.setHost(host);
    made.setPort(port());
    made.setPath(path);
    return made;
}

void TestHttpsServer::serve(QSslSocket* socket) {
    // A request may arrive in several pieces. The lambda shares ownership of the buffer, which
    // therefore lasts as long as the connection.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        Request request;
        // "GET /feed HTTP/1.1" gives "/feed". value() yields an empty path for a malformed line
        // instead of reading out of range.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        // Recorded before the answer is written, so a client that has its reply can count on the
        // entry being there.
        requests.append(request);
        answer(socket, request);
    });
}

void TestHttpsServer::answer(QSslSocket* socket, const Request& request) {
    auto found = routes.find(request.path);
    const Route route =
        found == routes.end() ? Route{404, {}, "missing", Route::Mode::whole} : found->second;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " + reason(route.status) +
                      "\r\nConnection: close\r\n";
    for (const auto& [name, value] : route.headers) head += name + ": " + value + "\r\n";
    switch (route.mode) {
        case Route::Mode::whole:
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n\r\n";
            socket->write(head + route.body);
            // Closes after the pending bytes are written, unlike abort().
            socket->disconnectFromHost();
            return;
        case Route::Mode::trickleForever: {
            // At one byte every 200 ms, 100,000 bytes would take over five hours, so a client's
            // own time limit ends the transfer first.
            head += "Content-Length: 100000\r\n\r\n";
            socket->write(head);
            // Owned by the socket, so the timer stops when the connection is deleted.
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(200);
            return;
        }
        case Route::Mode::floodForever: {
            // Without a Content-Length only the closing of the connection would end the body.
            socket->write(head + "\r\n");
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] {
                // Tops up only below 64 KiB, so a slow reader leaves at most about 80 KiB queued
                // instead of growing memory without end.
                if (socket->bytesToWrite() < 65536) socket->write(QByteArray(16384, ' '));
            });
            timer->start(2);
            return;
        }
    }
}

void TestHttpsServer::hangUp() {
    // abort() drops unsent data at once. The sockets delete themselves later through deleteLater,
    // so the list stays valid during the loop.
    for (QSslSocket* socket : server_.findChildren<QSslSocket*>()) socket->abort();
}

}  // namespace quorvel::test

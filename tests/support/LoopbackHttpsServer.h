#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QUrl>
#include <map>
#include <utility>

class QSslSocket;

namespace quorvel::test {

// An HTTPS server on 127.0.0.1 with the test certificate (tests/data/tls), answering each path
// from a table and recording what reaches it. The first server made trusts that certificate for
// this test process, and for nothing else. Lives on the thread that made it, after the
// application object; a client that waits for its answers must run on another.
class LoopbackHttpsServer : public QObject {
    Q_OBJECT

public:
    struct Route {
        enum class Mode {
            whole,           // the answer, then the connection closes
            trickleForever,  // one byte of the body (a space if none) every `trickleMs`, never done
            floodForever,    // the body (spaces if none) over and over as fast as it goes
        };
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Mode mode = Mode::whole;
        int trickleMs = 200;
        // Sent in place of `body`, a piece at a time as the client takes it.
        QString bodyFile;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    LoopbackHttpsServer();

    // Makes the test certificate trusted by this process, and by nothing else.
    static void trustTestCertificate();

    void answer(const QByteArray& path, Route route) { routes[path] = std::move(route); }
    QUrl url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;
    quint16 port() const { return server_.serverPort(); }
    // Drops every open connection, as a server going away does.
    void hangUp();
    // Stops listening: later requests are refused.
    void close() { server_.close(); }

    std::map<QByteArray, Route> routes;
    QList<Request> requests;
    int connections = 0;

private:
    void serve(QSslSocket* socket);
    void respond(QSslSocket* socket, const Request& request);
    void sendFile(QSslSocket* socket, const QString& path, QByteArray head);

    QSslServer server_;
};

}  // namespace quorvel::test

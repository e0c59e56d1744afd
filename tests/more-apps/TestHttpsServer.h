#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslServer>
#include <QUrl>
#include <map>
#include <utility>

class QSslSocket;

namespace quorvel::test {

// A loopback HTTPS server with the test certificate, answering each path from a table and
// recording what reaches it. The first server makes the process trust the certificate. Lives on
// the thread that made it, after the application object; the client must run elsewhere.
class TestHttpsServer : public QObject {
    Q_OBJECT

public:
    struct Route {
        enum class Mode {
            whole,           // the answer at once, then the connection closes
            trickleForever,  // one byte of the body every 200 ms, never done
            floodForever,    // body data as fast as it goes, never done
        };
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Mode mode = Mode::whole;
    };
    struct Request {
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    TestHttpsServer();

    // Makes the test certificate trusted by this process, and by nothing else.
    static void trustTestCertificate();

    QUrl url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;
    quint16 port() const { return server_.serverPort(); }
    // Drops every open connection, as a server going away does.
    void hangUp();

    std::map<QByteArray, Route> routes;
    QList<Request> requests;
    int connections = 0;

private:
    void serve(QSslSocket* socket);
    void answer(QSslSocket* socket, const Request& request);

    QSslServer server_;
};

}  // namespace quorvel::test

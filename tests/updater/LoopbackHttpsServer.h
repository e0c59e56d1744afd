#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslServer>
#include <QString>
#include <QUrl>

class QSslSocket;

namespace quorvel::test {

// An HTTPS server on 127.0.0.1 with the test certificate, answering each path from a table.
// trustTestCertificate() makes this test process, and only it, trust that certificate.
class LoopbackHttpsServer : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QByteArray body;
        bool endless = false;  // sends the body over and over, never ending
        // Sends one byte of the body this often, never ending.
        int trickleMs = 0;
        // Sends this file as the body, a piece at a time as the client takes it.
        QString bodyFile;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
    };

    LoopbackHttpsServer();

    static void trustTestCertificate();

    void answer(const QByteArray& path, Response response) { routes_.insert(path, response); }
    QUrl url(const QByteArray& path) const;
    // Stops listening: later requests are refused.
    void close() { server_.close(); }

    QList<Request> requests;

private:
    void accept();
    void respond(QSslSocket* socket, const QByteArray& method, const Response& response);

    QSslServer server_;
    QHash<QByteArray, Response> routes_;
};

}  // namespace quorvel::test

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslServer>
#include <QString>
#include <QUrl>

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

    QSslServer server_;
    QHash<QByteArray, Response> routes_;
};

}  // namespace quorvel::test

#pragma once

#include <QObject>
#include <memory>

#include "platform/HttpEngine.h"

namespace quorvel {

// The answer to one request as it arrives. Its signals come on the thread that sent it, never
// from inside the call that sent it. Delete it (deleteLater) once done with it; deleting it
// stops the transfer.
class HttpReply : public QObject, private HttpTransferListener {
    Q_OBJECT

public:
    ~HttpReply() override;

    // A reply to a request that could not be sent: it finishes on the next turn of the event
    // loop, with `error` as its error text.
    static HttpReply* failed(const QString& error, QObject* parent = nullptr);
    // A reply fed by `engine`; the engine must outlive the transfer's signals.
    static HttpReply* start(HttpEngine& engine, const HttpRequest& request,
                            QObject* parent = nullptr);

    QByteArray readAll();
    qint64 bytesAvailable() const;
    std::optional<int> status() const;
    std::optional<qint64> contentLength() const;
    QUrl url() const;
    QList<std::pair<QByteArray, QByteArray>> headers() const;
    HttpErrorKind error() const;
    QString errorString() const;
    bool isFinished() const { return finished_; }
    // Stops it; it finishes at once, cancelled, unless it had finished already.
    void abort();

signals:
    void readyRead();
    void metaDataChanged();
    void finished();

private:
    explicit HttpReply(QObject* parent);

    void transferReadyRead() override;
    void transferMetaDataChanged() override;
    void transferFinished() override;
    void finishFailed(HttpErrorKind kind);

    std::unique_ptr<HttpTransfer> transfer_;
    HttpErrorKind failure_ = HttpErrorKind::none;
    QString failureText_;
    bool finished_ = false;
};

}  // namespace quorvel

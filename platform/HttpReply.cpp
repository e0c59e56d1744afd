/*
 * Presents a transfer, or a failure to start one, as the same kind of object with the same
 * signals. With a transfer_, the getters forward to it and the listener calls become signals.
 * Without one, they answer from failure_ and failureText_, and finishFailed() ends the reply.
 */
#include "platform/HttpReply.h"

namespace quorvel {

HttpReply::HttpReply(QObject* parent) : QObject(parent) {}

HttpReply::~HttpReply() = default;

HttpReply* HttpReply::failed(const QString& error, QObject* parent) {
    auto* reply = new HttpReply(parent);
    reply->failureText_ = error;
    // Queued so that the caller can connect to finished() first. With the reply as context, the
    // call is dropped if the reply is deleted before then. Until it runs, error() is still none
    // although errorString() already has the text.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->finishFailed(HttpErrorKind::other); }, Qt::QueuedConnection);
    return reply;
}

HttpReply* HttpReply::start(HttpEngine& engine, const HttpRequest& request, QObject* parent) {
    auto* reply = new HttpReply(parent);
    // The engine must not call the listener from inside start(): transfer_ is not set yet, and
    // nobody can be connected to the reply.
    reply->transfer_ = engine.start(request, *reply);
    return reply;
}

void HttpReply::finishFailed(HttpErrorKind kind) {
    // An abort() before the queued failure finishes the reply as cancelled; the queued call then
    // stops here, so finished() is emitted once.
    if (finished_) return;
    failure_ = kind;
    if (kind == HttpErrorKind::cancelled) failureText_ = QStringLiteral("Operation canceled");
    finished_ = true;
    emit finished();
}

QByteArray HttpReply::readAll() {
    return transfer_ ? transfer_->readAll() : QByteArray();
}

qint64 HttpReply::bytesAvailable() const {
    return transfer_ ? transfer_->bytesAvailable() : 0;
}

std::optional<int> HttpReply::status() const {
    return transfer_ ? transfer_->status() : std::nullopt;
}

std::optional<qint64> HttpReply::contentLength() const {
    return transfer_ ? transfer_->contentLength() : std::nullopt;
}

QUrl HttpReply::url() const {
    return transfer_ ? transfer_->url() : QUrl();
}

QList<std::pair<QByteArray, QByteArray>> HttpReply::headers() const {
    return transfer_ ? transfer_->headers() : QList<std::pair<QByteArray, QByteArray>>();
}

HttpErrorKind HttpReply::error() const {
    return transfer_ ? transfer_->error() : failure_;
}

QString HttpReply::errorString() const {
    return transfer_ ? transfer_->errorString() : failureText_;
}

void HttpReply::abort() {
    if (transfer_) {
        transfer_->abort();
    } else {
        finishFailed(HttpErrorKind::cancelled);
    }
}

void HttpReply::transferReadyRead() {
    emit readyRead();
}

void HttpReply::transferMetaDataChanged() {
    emit metaDataChanged();
}

void HttpReply::transferFinished() {
    // Set before the signal, so that slots see isFinished() as true.
    finished_ = true;
    emit finished();
}

}  // namespace quorvel

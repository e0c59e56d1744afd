/*
 * Carries HTTP requests over one QNetworkAccessManager. start() translates the request into Qt's
 * form, sends it and wraps the reply in a QtHttpTransfer, which passes the reply's signals to the
 * listener and answers questions from the reply's present state. The listener is held by
 * reference, so it must live as long as the transfer. Destroying the transfer ends the request; if
 * the manager goes first, the transfer remains usable and reports itself cancelled.
 */
#include "platform/QtHttpEngine.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <array>

namespace quorvel {

namespace {

QNetworkRequest qtRequestOf(const HttpRequest& request) {
    QNetworkRequest made(request.url);
    if (request.fromNetworkOnly)
        made.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
    if (request.storeNothing) {
        // The cache setting covers only what is saved; reading from a cache is governed by
        // fromNetworkOnly. Manual cookie handling keeps the manager's cookie jar from adding
        // cookies to the request or keeping those in the answer.
        made.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        made.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        made.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    // Zero or less sets no timeout on the request.
    if (request.transferTimeoutMs > 0) made.setTransferTimeout(request.transferTimeoutMs);
    for (const auto& [name, value] : request.headers) made.setRawHeader(name, value);
    return made;
}

class QtHttpTransfer : public HttpTransfer {
public:
    QtHttpTransfer(QNetworkReply* reply, HttpTransferListener& listener) : reply_(reply) {
        // The reply is also the context object, so the handlers go when it does. The connections
        // are kept so that the destructor can cut exactly these three.
        heard_ = {
            QObject::connect(reply, &QNetworkReply::readyRead, reply,
                             [&listener] { listener.transferReadyRead(); }),
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                             [&listener] { listener.transferMetaDataChanged(); }),
            QObject::connect(reply, &QNetworkReply::finished, reply,
                             [&listener] { listener.transferFinished(); }),
        };
    }

    ~QtHttpTransfer() override {
        if (!reply_) return;
        // The listener is going: it hears nothing more, not even of this abort.
        for (const QMetaObject::Connection& connection : heard_) QObject::disconnect(connection);
        // abort() emits finished before it returns, which is why the connections are cut first.
        // The deletion is deferred because this destructor may run inside one of the reply's own
        // signals.
        reply_->abort();
        reply_->deleteLater();
    }

    QByteArray readAll() override {
        // Aborting closes the reply, and reading a closed device only brings a Qt warning, so the
        // answer is empty without asking it.
        return reply_ && reply_->isOpen() ? reply_->readAll() : QByteArray();
    }
    qint64 bytesAvailable() const override { return reply_ ? reply_->bytesAvailable() : 0; }

    std::optional<int> status() const override {
        if (!reply_) return std::nullopt;
        // The attribute is unset until the response headers arrive, and stays so when the
        // connection fails before that. None is therefore different from a status of 0.
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    std::optional<qint64> contentLength() const override {
        if (!reply_) return std::nullopt;
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? std::optional<qint64>(length.toLongLong()) : std::nullopt;
    }

    QUrl url() const override { return reply_ ? reply_->url() : QUrl(); }

    QList<std::pair<QByteArray, QByteArray>> headers() const override {
        QList<std::pair<QByteArray, QByteArray>> pairs;
        if (reply_) {
            for (const auto& pair : reply_->rawHeaderPairs()) pairs.append(pair);
        }
        return pairs;
    }

    HttpErrorKind error() const override {
        if (!reply_) return HttpErrorKind::cancelled;
        switch (reply_->error()) {
            case QNetworkReply::NoError:
                return HttpErrorKind::none;
            case QNetworkReply::OperationCanceledError:
            // A timeout counts as cancelled, so the kind alone does not tell it from a call to
            // abort().
            case QNetworkReply::TimeoutError:
                return HttpErrorKind::cancelled;
            default:
                return HttpErrorKind::other;
        }
    }

    QString errorString() const override {
        return reply_ ? reply_->errorString() : QStringLiteral("Operation canceled");
    }

    void abort() override {
        if (reply_) reply_->abort();
    }

private:
    // The manager deletes its replies when it goes.
    QPointer<QNetworkReply> reply_;
    std::array<QMetaObject::Connection, 3> heard_;
};

}  // namespace

QtHttpEngine::QtHttpEngine() : manager_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects are followed by the manager, except from https to http, which ends in an error.
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpEngine::~QtHttpEngine() = default;

HttpClient::EngineSource QtHttpEngine::source() {
    return []() -> std::expected<std::unique_ptr<HttpEngine>, QString> {
        // The manager belongs to the thread that runs this function, not to the one that called
        // source().
        return std::make_unique<QtHttpEngine>();
    };
}

std::unique_ptr<HttpTransfer> QtHttpEngine::start(const HttpRequest& request,
                                                  HttpTransferListener& listener) {
    const QNetworkRequest made = qtRequestOf(request);
    QNetworkReply* reply =
        request.method == HttpRequest::Method::head ? manager_->head(made) : manager_->get(made);
    return std::make_unique<QtHttpTransfer>(reply, listener);
}

}  // namespace quorvel

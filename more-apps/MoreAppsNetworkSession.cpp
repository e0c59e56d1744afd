#include "more-apps/MoreAppsNetworkSession.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <future>
#include <memory>
#include <mutex>

#include "more-apps/MoreAppsValidator.h"

namespace quorvel {

namespace {

MoreAppsNetworkSession* session = nullptr;

MoreAppsReply replyOf(QNetworkReply* reply, QByteArray body) {
    MoreAppsReply answer;
    answer.body = std::move(body);
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.url = reply->url();
    for (const auto& pair : reply->rawHeaderPairs()) answer.headers.append(pair);
    return answer;
}

}  // namespace

MoreAppsNetworkSession& MoreAppsNetworkSession::shared() {
    static std::once_flag once;
    std::call_once(once, [] {
        session = new MoreAppsNetworkSession;
        qAddPostRoutine(&MoreAppsNetworkSession::stop);
    });
    return *session;
}

MoreAppsNetworkSession::MoreAppsNetworkSession() {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("MoreAppsNetwork"));
    moveToThread(thread_);
    thread_->start();
    // The manager belongs to the session's thread from birth.
    QMetaObject::invokeMethod(
        this,
        [this] {
            manager_ = new QNetworkAccessManager;
            manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        },
        Qt::BlockingQueuedConnection);
}

MoreAppsNetworkSession::~MoreAppsNetworkSession() = default;

void MoreAppsNetworkSession::stop() {
    if (!session) return;
    QThread* thread = session->thread_;
    QMetaObject::invokeMethod(
        session,
        [] {
            delete session->manager_;
            session->manager_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    session->stopped_ = true;
    thread->quit();
    thread->wait();
    delete thread;
    // The session object itself stays: a late caller finds it, with no thread to answer.
}

std::expected<MoreAppsReply, QString> MoreAppsNetworkSession::send(const QNetworkRequest& request) {
    if (stopped_) return std::unexpected(QStringLiteral("The network session has ended."));
    auto promise = std::make_shared<std::promise<std::expected<MoreAppsReply, QString>>>();
    std::future<std::expected<MoreAppsReply, QString>> answer = promise->get_future();
    const bool queued = QMetaObject::invokeMethod(this, [this, request, promise] {
        if (!manager_) {
            promise->set_value(std::unexpected(QStringLiteral("The network session has ended.")));
            return;
        }
        QNetworkReply* reply = manager_->get(request);
        auto body = std::make_shared<QByteArray>();
        auto cutOff = std::make_shared<bool>(false);
        // Read as it arrives so an oversized body is stopped at the limit, not after.
        connect(reply, &QNetworkReply::readyRead, reply, [reply, body, cutOff] {
            body->append(reply->readAll());
            if (body->size() > MoreAppsValidator::maxBytes && !*cutOff) {
                *cutOff = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cutOff] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > MoreAppsValidator::maxBytes && !*cutOff) {
                *cutOff = true;
                reply->abort();
            }
        });
        QTimer::singleShot(resourceTimeoutMs, reply, [reply] { reply->abort(); });
        connect(reply, &QNetworkReply::finished, reply, [reply, body, cutOff, promise] {
            if (reply->isOpen()) body->append(reply->readAll());
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (*cutOff) {
                promise->set_value(std::unexpected(QStringLiteral("The feed is too large.")));
            } else if (!status.isValid()) {
                promise->set_value(std::unexpected(reply->errorString()));
            } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                       reply->error() == QNetworkReply::TimeoutError) {
                // Headers came but the body did not finish in time.
                promise->set_value(std::unexpected(reply->errorString()));
            } else {
                promise->set_value(replyOf(reply, std::move(*body)));
            }
            reply->deleteLater();
        });
    });
    if (!queued) return std::unexpected(QStringLiteral("The network session is not running."));
    return answer.get();
}

}  // namespace quorvel

#include "more-apps/MoreAppsNetworkSession.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <future>
#include <memory>
#include <mutex>

#include "more-apps/MoreAppsValidator.h"
#include "platform/HttpReply.h"
#include "platform/NetworkModule.h"

namespace quorvel {

namespace {

MoreAppsNetworkSession* session = nullptr;

MoreAppsReply replyOf(const HttpReply& reply, QByteArray body) {
    MoreAppsReply answer;
    answer.body = std::move(body);
    answer.status = reply.status().value_or(0);
    answer.url = reply.url();
    answer.headers = reply.headers();
    return answer;
}

}  // namespace

MoreAppsNetworkSession& MoreAppsNetworkSession::shared() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Both stay for the life of the process: a late caller finds them.
        auto* module = new NetworkModule(NetworkModule::besideApplication());
        session = new MoreAppsNetworkSession(module->engineSource());
        qAddPostRoutine([] { session->stop(); });
    });
    return *session;
}

MoreAppsNetworkSession::MoreAppsNetworkSession(HttpClient::EngineSource engines) {
    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("MoreAppsNetwork"));
    moveToThread(thread_);
    thread_->start();
    // The client belongs to the session's thread from birth, and makes its engine there.
    QMetaObject::invokeMethod(
        this, [this, &engines] { client_ = new HttpClient(std::move(engines)); },
        Qt::BlockingQueuedConnection);
}

MoreAppsNetworkSession::~MoreAppsNetworkSession() {
    stop();
}

void MoreAppsNetworkSession::stop() {
    if (stopped_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A caller still waiting is told, rather than left waiting for ever.
            for (HttpReply* reply : findChildren<HttpReply*>(Qt::FindDirectChildrenOnly))
                reply->abort();
            delete client_;
            client_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

std::expected<MoreAppsReply, QString> MoreAppsNetworkSession::send(const HttpRequest& request) {
    if (stopped_) return std::unexpected(QStringLiteral("The network session has ended."));
    auto promise = std::make_shared<std::promise<std::expected<MoreAppsReply, QString>>>();
    std::future<std::expected<MoreAppsReply, QString>> answer = promise->get_future();
    const bool queued = QMetaObject::invokeMethod(this, [this, request, promise] {
        if (!client_) {
            promise->set_value(std::unexpected(QStringLiteral("The network session has ended.")));
            return;
        }
        HttpReply* reply = client_->send(request, this);
        auto body = std::make_shared<QByteArray>();
        auto cutOff = std::make_shared<bool>(false);
        // Read as it arrives so an oversized body is stopped at the limit, not after.
        connect(reply, &HttpReply::readyRead, reply, [reply, body, cutOff] {
            body->append(reply->readAll());
            if (body->size() > MoreAppsValidator::maxBytes && !*cutOff) {
                *cutOff = true;
                reply->abort();
            }
        });
        connect(reply, &HttpReply::metaDataChanged, reply, [reply, cutOff] {
            const std::optional<qint64> length = reply->contentLength();
            if (length && *length > MoreAppsValidator::maxBytes && !*cutOff) {
                *cutOff = true;
                reply->abort();
            }
        });
        QTimer::singleShot(resourceTimeoutMs, reply, [reply] { reply->abort(); });
        connect(reply, &HttpReply::finished, reply, [reply, body, cutOff, promise] {
            body->append(reply->readAll());
            if (*cutOff) {
                promise->set_value(std::unexpected(QStringLiteral("The feed is too large.")));
            } else if (!reply->status()) {
                promise->set_value(std::unexpected(reply->errorString()));
            } else if (reply->error() == HttpErrorKind::cancelled) {
                // Headers came but the body did not finish in time.
                promise->set_value(std::unexpected(reply->errorString()));
            } else {
                promise->set_value(replyOf(*reply, std::move(*body)));
            }
            reply->deleteLater();
        });
    });
    if (!queued) return std::unexpected(QStringLiteral("The network session is not running."));
    return answer.get();
}

}  // namespace quorvel

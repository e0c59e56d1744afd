/*
 * Carries a blocking request from a worker thread to the client's event loop and back. send()
 * queues start() on the session's thread and waits on a future; start() gathers the body from the
 * reply's signals and fulfils the promise when the reply finishes. The PendingAnswer they share
 * yields one result per call, even if the queued work is destroyed without running. stopped_ is
 * atomic because both threads read it.
 */
#include "more-apps/MoreAppsNetworkSession.h"

#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <memory>

#include "more-apps/MoreAppsValidator.h"
#include "platform/HttpClient.h"
#include "platform/HttpReply.h"

namespace quorvel {

namespace {

using Answer = std::expected<MoreAppsReply, QString>;

QString sessionEnded() {
    return QStringLiteral("The network session has ended.");
}

MoreAppsReply replyOf(const HttpReply& reply, QByteArray body) {
    MoreAppsReply answer;
    answer.body = std::move(body);
    answer.status = reply.status().value_or(0);
    answer.url = reply.url();
    answer.headers = reply.headers();
    return answer;
}

}  // namespace

// The one answer a waiting caller gets: the reply's, or, when the request is dropped unsent
// (the session went before its turn came), that the session has ended.
class PendingAnswer {
public:
    // Does nothing once an answer was given, because give() keeps the first.
    ~PendingAnswer() { give(std::unexpected(sessionEnded())); }
    void give(Answer answer) {
        // Setting a promise twice throws, so later answers are ignored.
        if (given_) return;
        given_ = true;
        promise_.set_value(std::move(answer));
    }
    std::future<Answer> future() { return promise_.get_future(); }

private:
    std::promise<Answer> promise_;
    bool given_ = false;
};

MoreAppsNetworkSession::MoreAppsNetworkSession(HttpClient& client, QObject* parent,
                                               int resourceTimeoutMs)
    : QObject(parent), client_(client), resourceTimeoutMs_(resourceTimeoutMs) {}

MoreAppsNetworkSession::~MoreAppsNetworkSession() {
    stop();
}

std::shared_ptr<MoreAppsNetworkSession> MoreAppsNetworkSession::shared(HttpClient& client) {
    return std::shared_ptr<MoreAppsNetworkSession>(
        new MoreAppsNetworkSession(client), [](MoreAppsNetworkSession* session) {
            // A QObject must be destroyed on its own thread: there it is deleted at once, while
            // from elsewhere deletion is posted to that thread's event loop.
            if (QThread::currentThread() == session->thread()) {
                delete session;
            } else {
                session->deleteLater();
            }
        });
}

void MoreAppsNetworkSession::stop() {
    // Set before the aborts so that calls already queued find it in start() and send nothing.
    stopped_ = true;
    // A caller still waiting is told, rather than left waiting for ever.
    for (HttpReply* reply : findChildren<HttpReply*>(Qt::FindDirectChildrenOnly)) reply->abort();
}

std::expected<MoreAppsReply, QString> MoreAppsNetworkSession::send(const HttpRequest& request) {
    if (stopped_) return std::unexpected(sessionEnded());
    if (QThread::currentThread() == thread())
        return std::unexpected(
            QStringLiteral("The network session cannot wait for itself on its own thread."));
    auto pending = std::make_shared<PendingAnswer>();
    std::future<Answer> answer = pending->future();
    const bool queued = QMetaObject::invokeMethod(
        this, [this, request, pending]() mutable { start(request, pending); },
        Qt::QueuedConnection);
    // Leaves the queued call as the only owner. If that call is discarded, the last reference goes
    // with it and the destructor answers the wait below.
    pending.reset();
    if (!queued) return std::unexpected(QStringLiteral("The network session is not running."));
    // Bounded even when the client's thread no longer runs its event loop, as at quit.
    if (answer.wait_for(std::chrono::milliseconds(resourceTimeoutMs_ + 2000)) !=
        std::future_status::ready)
        return std::unexpected(sessionEnded());
    return answer.get();
}

void MoreAppsNetworkSession::start(const HttpRequest& request,
                                   const std::shared_ptr<PendingAnswer>& pending) {
    // The session may have been stopped between the queueing and this call.
    if (stopped_) {
        pending->give(std::unexpected(sessionEnded()));
        return;
    }
    HttpReply* reply = client_.send(request, this);
    auto body = std::make_shared<QByteArray>();
    auto cutOff = std::make_shared<bool>(false);
    // Read as it arrives so an oversized body is stopped at the limit, not after.
    connect(reply, &HttpReply::readyRead, reply, [reply, body, cutOff] {
        body->append(reply->readAll());
        if (body->size() > MoreAppsValidator::maxBytes && !*cutOff) {
            *cutOff = true;
            // The flag is raised before the abort, so the finished handler can tell an oversized
            // body from other cancellations.
            reply->abort();
        }
    });
    // A declared length over the limit ends the request before its body is collected; the check on
    // arrival covers replies without one.
    connect(reply, &HttpReply::metaDataChanged, reply, [reply, cutOff] {
        const std::optional<qint64> length = reply->contentLength();
        if (length && *length > MoreAppsValidator::maxBytes && !*cutOff) {
            *cutOff = true;
            reply->abort();
        }
    });
    // With the reply as context, the timer's call is dropped once the reply is gone.
    QTimer::singleShot(resourceTimeoutMs_, reply, [reply] { reply->abort(); });
    connect(reply, &HttpReply::finished, reply, [reply, body, cutOff, pending] {
        // Picks up bytes that arrived after the last readyRead.
        body->append(reply->readAll());
        // Asked first, since a cut-off reply was also aborted and would otherwise be reported as
        // merely cancelled.
        if (*cutOff) {
            pending->give(std::unexpected(QStringLiteral("The feed is too large.")));
        } else if (!reply->status()) {
            pending->give(std::unexpected(reply->errorString()));
        } else if (reply->error() == HttpErrorKind::cancelled) {
            // Headers came but the body did not finish in time.
            pending->give(std::unexpected(reply->errorString()));
        } else {
            pending->give(replyOf(*reply, std::move(*body)));
        }
        reply->deleteLater();
    });
}

}  // namespace quorvel

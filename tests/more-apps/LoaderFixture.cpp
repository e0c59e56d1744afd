/*
 * Runs a MoreAppsLoader without a network: the cache folder, the bundled feed, the clock and the
 * transport all come from the fixture. A request is first recorded in sent_ and then answered from
 * answers_ by its full address. The Answer factories build the replies, and the cache helpers read
 * and write the cache file directly.
 */
#include "tests/more-apps/LoaderFixture.h"

#include <QDir>
#include <QFile>

namespace quorvel::test {

const QString LoaderFixture::v2 = MoreAppsLoader::v2FeedURL().toString();
const QString LoaderFixture::v1 = MoreAppsLoader::v1FeedURL().toString();

MoreAppsLoader LoaderFixture::loader() {
    MoreAppsLoader made;
    made.cacheDirectory = cacheDirectory();
    // These functions hold the fixture and read its members when called, so a test may change the
    // feed, clock or answers after making the loader. The loader must not outlive the fixture.
    made.bundled = [this] { return bundled_; };
    made.now = [this] { return clock_; };
    made.transport = [this](const HttpRequest& request) {
        auto header = [&](const char* name) -> std::optional<QByteArray> {
            for (const auto& [key, value] : request.headers) {
                if (key == name) return value;
            }
            // No value means the header was not sent, which differs from one sent empty.
            return std::nullopt;
        };
        // Recorded before the lookup, so a request without an answer is counted as well.
        sent_.push_back({request.url, header("If-None-Match"), header("If-Modified-Since"),
                         header("Accept").value_or(QByteArray())});
        auto found = answers_.find(request.url.toString());
        if (found == answers_.end()) return offline()(request);
        return found->second(request);
    };
    return made;
}

LoaderFixture::Answer LoaderFixture::ok(const QByteArray& body,
                                        QList<std::pair<QByteArray, QByteArray>> headers) {
    return [body, headers](const HttpRequest& request) -> std::expected<MoreAppsReply, QString> {
        MoreAppsReply reply;
        reply.body = body;
        reply.status = 200;
        reply.url = request.url;
        reply.headers = headers;
        return reply;
    };
}

LoaderFixture::Answer LoaderFixture::status(int code) {
    // The reply has no body and no headers, just the code and the request's address.
    return [code](const HttpRequest& request) -> std::expected<MoreAppsReply, QString> {
        MoreAppsReply reply;
        reply.status = code;
        reply.url = request.url;
        return reply;
    };
}

LoaderFixture::Answer LoaderFixture::offline() {
    return [](const HttpRequest&) -> std::expected<MoreAppsReply, QString> {
        return std::unexpected(QStringLiteral("The Internet connection appears to be offline."));
    };
}

QString LoaderFixture::cacheDirectory() const {
    return QString::fromStdString((temp_ / "cache/test.app/MoreApps").string());
}

std::optional<QByteArray> LoaderFixture::cacheBytes() const {
    QFile file(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.json")));
    // Tells a missing cache file apart from an empty one.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

void LoaderFixture::writeCache(const QByteArray& bytes) const {
    QDir().mkpath(cacheDirectory());
    QFile file(QDir(cacheDirectory()).filePath(QStringLiteral("more-apps.json")));
    // A short write counts as a failure too. ADD_FAILURE marks the test as failed but lets it go
    // on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write the cache";
}

}  // namespace quorvel::test

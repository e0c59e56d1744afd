#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

#include "more-apps/MoreAppsFeed.h"
#include "more-apps/MoreAppsFeedSource.h"
#include "more-apps/MoreAppsReply.h"
#include "more-apps/MoreAppsSource.h"
#include "platform/HttpRequest.h"

namespace quorvel {

// Gives the more-apps list a feed at once (the cached copy of the last fetched feed, else the
// fallback feed among the package's resources) and, when asked, fetches it at most once a day
// with a conditional GET. Holds nothing in memory: its state is the two files of its cache
// folder, "more-apps.json" (the last valid body, byte for byte) and "more-apps.meta.json" (the
// response's validators, the time of the last check and the feed's address), both written
// atomically. Every outside effect goes through a field that can be replaced; the three
// functions must be safe to call from any thread. Nothing here throws or reports an error.
class MoreAppsLoader {
public:
    using Bundled = std::function<std::optional<QByteArray>()>;
    using Now = std::function<QDateTime()>;
    // Sends one request and waits for the whole answer; the error text is the transport's own.
    using Transport =
        std::function<std::expected<MoreAppsReply, QString>(const HttpRequest& request)>;

    // What the loader remembers about the cache; every field absent when new.
    struct Meta {
        std::optional<QString> etag;
        std::optional<QString> lastModified;
        std::optional<QDateTime> checkedAt;
        std::optional<QString> url;
        bool operator==(const Meta&) const = default;

        // Compact JSON, absent fields left out; checkedAt in seconds since 2001-01-01 UTC.
        QByteArray toJson() const;
        // None when the text is not such a document.
        static std::optional<Meta> fromJson(const QByteArray& json);
    };

    struct Current {
        std::optional<MoreAppsFeed> feed;
        MoreAppsSource source = MoreAppsSource::none;
    };

    enum class FetchOutcome { fetched, notModified, failed };
    struct FetchResult {
        FetchOutcome outcome = FetchOutcome::failed;
        std::optional<MoreAppsFeed> feed;  // fetched only
        MoreAppsReply reply;               // fetched only
    };

    std::vector<MoreAppsFeedSource> feeds = defaultFeeds();
    QString cacheDirectory = defaultCacheDirectory();
    Bundled bundled = &MoreAppsLoader::bundledData;
    Now now = [] { return QDateTime::currentDateTimeUtc(); };
    // None: nothing is fetched. The application hands it its network session.
    Transport transport;

    static QUrl v2FeedURL();
    static QUrl v1FeedURL();
    static QUrl defaultFeedURL();
    // The second feed file (up to 200 entries), then the first (up to 60).
    static std::vector<MoreAppsFeedSource> defaultFeeds();
    static constexpr int timeoutSeconds = 5;
    static constexpr int maxAgeSeconds = 86400;

    // The fallback feed "more-apps.json" among the package's resources; none when unreadable.
    static std::optional<QByteArray> bundledData();
    // The XDG cache folder, then the application's identifier ("ArboletKit" without one), then
    // "MoreApps". Nothing is created.
    static QString defaultCacheDirectory();

    // The first feed's address, or the default one when there are no feeds.
    QUrl feedURL() const;

    // The cache when it reads and validates, else the fallback feed, else nothing.
    Current current() const;
    std::optional<MoreAppsFeed> cachedFeed() const;
    std::optional<MoreAppsFeed> bundledFeed() const;

    // Whether a day has passed since the last check (or the clock went back, or there was none).
    bool isDue() const;
    // When due: records the check first, then tries the feeds in order and caches the first
    // that validates. Returns that feed; none when not due, not modified, or every feed failed.
    // Blocks while it talks to the network: run it off the main thread.
    std::optional<MoreAppsFeed> refreshIfDue() const;

    std::optional<Meta> readMeta() const;
    void saveMeta(const Meta& meta) const;
    FetchResult fetch(const MoreAppsFeedSource& source, const Meta& meta, bool conditional) const;

    // A response's validator value: none when absent, empty, longer than 200 characters or not
    // printable ASCII.
    static std::optional<QString> headerValue(const QByteArray& name, const MoreAppsReply& reply);
    static bool hasNonPrintableASCII(const QByteArray& value);

private:
    QString cacheFile() const;
    QString metaFile() const;
    void cache(const MoreAppsFeedSource& source, const FetchResult& result, Meta meta) const;
};

}  // namespace quorvel

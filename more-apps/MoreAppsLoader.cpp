/*
 * Keeps an app feed on disk and renews it over HTTP. Reading goes through current(), which decodes
 * the cached body and falls back to the bundled one. Renewing goes through refreshIfDue(), which
 * stamps the check time, asks the feeds in turn through fetch() and hands the first good answer to
 * cache(). Both paths share two files: the raw body, and the metadata holding the check time, the
 * body's address and its validators. Failures surface as an empty optional or a failed outcome.
 */
#include "more-apps/MoreAppsLoader.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/Files.h"
#include "core/profiles/ReferenceDate.h"
#include "more-apps/ArboletKitBundle.h"
#include "more-apps/MoreAppsError.h"
#include "more-apps/MoreAppsHosts.h"
#include "more-apps/MoreAppsValidator.h"

namespace quorvel {

namespace {

// Names both the cached body and the fallback feed in the package's resources; bundledData() looks
// it up there.
const QString cacheName = QStringLiteral("more-apps.json");
const QString metaName = QStringLiteral("more-apps.meta.json");
// The reference date in milliseconds since 1970: the cache's times are seconds since then.
constexpr qint64 referenceMsecs = static_cast<qint64>(referenceDateOffset * 1000.0);
constexpr qsizetype headerValueLength = 200;

QUrl makerSite(const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(MoreAppsHosts::makerSiteHost());
    url.setPath(path);
    return url;
}

// At most one byte past the limit, so an oversized file is refused without reading it whole.
std::optional<QByteArray> readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(MoreAppsValidator::maxBytes + 1);
    // A failed read also gives an empty array, so the error state is what tells it from an empty
    // file.
    if (file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}

// A file of the cache folder, which anyone who can write there may have replaced: only a
// regular file is read, and without blocking, so a named pipe in its place cannot hang the
// application. A file larger than any feed is not read at all.
std::optional<QByteArray> readCacheFile(const QString& path) {
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    // The error code overload does not throw; when the size cannot be found, the read below
    // decides the outcome.
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > static_cast<std::uintmax_t>(MoreAppsValidator::maxBytes)) {
        return std::nullopt;
    }
    try {
        return QByteArray::fromStdString(files::readWhole(file, "Cannot read the more-apps cache"));
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt;
    }
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed or
// short write leaves the previous file as it was.
bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Folds missing bytes and a rejected feed into the same empty result, so callers need a single
// check and no try block.
std::optional<MoreAppsFeed> decodeQuietly(const std::optional<QByteArray>& bytes, int maxApps) {
    if (!bytes) return std::nullopt;
    try {
        return MoreAppsValidator::decode(*bytes, maxApps);
    } catch (const MoreAppsError&) {
        return std::nullopt;
    }
}

// Absent or null gives none; any other type than text makes the whole file unusable.
bool readText(const QJsonObject& object, QLatin1String key, std::optional<QString>& into) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return false;
    into = value.toString();
    return true;
}

}  // namespace

// Times keep their milliseconds as a fraction: a check 1500 ms after the reference date is written
// as 1.5.
QByteArray MoreAppsLoader::Meta::toJson() const {
    QJsonObject json;
    if (etag) json.insert(QStringLiteral("etag"), *etag);
    if (lastModified) json.insert(QStringLiteral("lastModified"), *lastModified);
    if (checkedAt) {
        json.insert(QStringLiteral("checkedAt"),
                    static_cast<double>(checkedAt->toMSecsSinceEpoch() - referenceMsecs) / 1000.0);
    }
    if (url) json.insert(QStringLiteral("url"), *url);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// All or nothing: one field of the wrong type discards the whole document, while unknown keys are
// ignored.
std::optional<MoreAppsLoader::Meta> MoreAppsLoader::Meta::fromJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject json = document.object();
    Meta meta;
    if (!readText(json, QLatin1String("etag"), meta.etag) ||
        !readText(json, QLatin1String("lastModified"), meta.lastModified) ||
        !readText(json, QLatin1String("url"), meta.url))
        return std::nullopt;
    const QJsonValue checked = json.value(QLatin1String("checkedAt"));
    if (!checked.isUndefined() && !checked.isNull()) {
        if (!checked.isDouble()) return std::nullopt;
        const double seconds = checked.toDouble();
        // Far beyond any clock: a damaged file, not a time.
        if (!std::isfinite(seconds) || std::abs(seconds) > 1e11) return std::nullopt;
        // Rounding instead of truncating restores the millisecond that toJson() wrote, since a
        // decimal fraction is rarely exact in a double. The bound above keeps the product within
        // 1e14, well inside qint64.
        meta.checkedAt = QDateTime::fromMSecsSinceEpoch(
            referenceMsecs + std::llround(seconds * 1000.0), Qt::UTC);
    }
    return meta;
}

QUrl MoreAppsLoader::v2FeedURL() {
    return makerSite(QStringLiteral("/mac/more-apps-2.json"));
}

QUrl MoreAppsLoader::v1FeedURL() {
    return makerSite(QStringLiteral("/mac/more-apps.json"));
}

QUrl MoreAppsLoader::defaultFeedURL() {
    return v2FeedURL();
}

// The order matters: refreshIfDue() stops at the first feed that answers well, and feedURL()
// reports the front one. Each address travels with its own entry limit.
std::vector<MoreAppsFeedSource> MoreAppsLoader::defaultFeeds() {
    return {{v2FeedURL(), MoreAppsValidator::maxAppsV2}, {v1FeedURL(), MoreAppsValidator::maxApps}};
}

std::optional<QByteArray> MoreAppsLoader::bundledData() {
    const QString bundle = ArboletKitBundle::localization().packageBundle();
    return readSmallFile(QDir(bundle).filePath(cacheName));
}

// Evaluated when a loader is constructed, as the field's default, so the desktop file name has to
// be set before that. With the name "org.example.App" the result ends in
// "org.example.App/MoreApps".
QString MoreAppsLoader::defaultCacheDirectory() {
    QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty()) caches = QDir::tempPath();
    QString identifier = QGuiApplication::desktopFileName();
    if (identifier.isEmpty()) identifier = QStringLiteral("ArboletKit");
    return QDir(caches).filePath(identifier + QStringLiteral("/MoreApps"));
}

QUrl MoreAppsLoader::feedURL() const {
    return feeds.empty() ? defaultFeedURL() : feeds.front().url;
}

QString MoreAppsLoader::cacheFile() const {
    return QDir(cacheDirectory).filePath(cacheName);
}

QString MoreAppsLoader::metaFile() const {
    return QDir(cacheDirectory).filePath(metaName);
}

// Decodes from disk on each call; a cached body that no longer validates is passed over, not
// deleted.
MoreAppsLoader::Current MoreAppsLoader::current() const {
    if (auto feed = cachedFeed()) return {std::move(feed), MoreAppsSource::cache};
    if (auto feed = bundledFeed()) return {std::move(feed), MoreAppsSource::bundled};
    return {std::nullopt, MoreAppsSource::none};
}

std::optional<MoreAppsFeed> MoreAppsLoader::cachedFeed() const {
    // The cache may hold the body of either default feed, so it is checked against the larger
    // limit.
    return decodeQuietly(readCacheFile(cacheFile()), MoreAppsValidator::maxAppsV2);
}

std::optional<MoreAppsFeed> MoreAppsLoader::bundledFeed() const {
    // Calling an empty std::function throws, hence the test before the call.
    return decodeQuietly(bundled ? bundled() : std::nullopt, MoreAppsValidator::maxAppsV2);
}

std::optional<MoreAppsLoader::Meta> MoreAppsLoader::readMeta() const {
    const std::optional<QByteArray> bytes = readCacheFile(metaFile());
    if (!bytes) return std::nullopt;
    return Meta::fromJson(*bytes);
}

// A failed write is silently dropped; isDue() then goes on answering from whatever metadata file
// was there before.
void MoreAppsLoader::saveMeta(const Meta& meta) const {
    QDir().mkpath(cacheDirectory);
    writeAtomically(metaFile(), meta.toJson());
}

bool MoreAppsLoader::isDue() const {
    const std::optional<Meta> meta = readMeta();
    if (!meta || !meta->checkedAt) return true;
    const qint64 ageMsecs = meta->checkedAt->msecsTo(now());
    // A negative age means the stored time lies in the future, which would otherwise hold back
    // checks until the clock caught up. The limit is inclusive: 86,400,000 ms is due, 86,399,999
    // ms is not.
    return ageMsecs < 0 || ageMsecs >= qint64{maxAgeSeconds} * 1000;
}

std::optional<MoreAppsFeed> MoreAppsLoader::refreshIfDue() const {
    if (!isDue()) return std::nullopt;
    // Starts from the stored metadata so that stamping the time keeps the validators and address
    // of the cached body.
    Meta meta = readMeta().value_or(Meta{});
    // Recorded before any request, so a slow or failed fetch still counts as today's check.
    meta.checkedAt = now();
    saveMeta(meta);
    // A 304 brings no body, so asking conditionally makes sense only while the cached one still
    // decodes.
    const bool cacheUsable = cachedFeed().has_value();
    for (const MoreAppsFeedSource& source : feeds) {
        // The validators belong to one address. If the cache came from the second feed, the first
        // is asked unconditionally and only the second with validators.
        const bool conditional =
            cacheUsable && meta.url && *meta.url == source.url.toString(QUrl::FullyEncoded);
        FetchResult result = fetch(source, meta, conditional);
        switch (result.outcome) {
            case FetchOutcome::notModified:
                // The cached copy is current, so the remaining feeds are not asked; none tells the
                // caller there is nothing new.
                return std::nullopt;
            case FetchOutcome::failed:
                continue;
            case FetchOutcome::fetched:
                // The feed is returned even when caching it fails.
                cache(source, result, meta);
                return std::move(result.feed);
        }
    }
    return std::nullopt;
}

// Takes the metadata by value, check time included, and replaces the rest.
void MoreAppsLoader::cache(const MoreAppsFeedSource& source, const FetchResult& result,
                           Meta meta) const {
    if (!QDir().mkpath(cacheDirectory)) return;
    // The body goes first: if it cannot be written, the old metadata stays beside the old body it
    // describes.
    if (!writeAtomically(cacheFile(), result.reply.body)) return;
    // Assigned even when the reply has no usable value, so a validator of the previous body is not
    // kept for the new one.
    meta.etag = headerValue("ETag", result.reply);
    meta.lastModified = headerValue("Last-Modified", result.reply);
    meta.url = source.url.toString(QUrl::FullyEncoded);
    saveMeta(meta);
}

MoreAppsLoader::FetchResult MoreAppsLoader::fetch(const MoreAppsFeedSource& source,
                                                  const Meta& meta, bool conditional) const {
    HttpRequest request;
    request.url = source.url;
    request.fromNetworkOnly = true;
    request.storeNothing = true;
    request.transferTimeoutMs = timeoutSeconds * 1000;
    request.headers.emplace_back("Accept", "application/json");
    if (conditional) {
        // Values stored by cache() are printable ASCII, so the conversion to Latin-1 loses
        // nothing.
        if (meta.etag) request.headers.emplace_back("If-None-Match", meta.etag->toLatin1());
        if (meta.lastModified)
            request.headers.emplace_back("If-Modified-Since", meta.lastModified->toLatin1());
    }
    // A default FetchResult has the outcome failed, so each empty return here sends refreshIfDue()
    // on to the next feed.
    if (!transport) return {};
    std::expected<MoreAppsReply, QString> answer = transport(request);
    if (!answer || !answer->isHttp) return {};
    const MoreAppsReply& reply = *answer;
    if (!reply.url.isEmpty()) {
        // A redirect may only have moved within the feed's own host, over https.
        if (reply.url.scheme() != QStringLiteral("https") ||
            reply.url.host().toLower() != source.url.host().toLower())
            return {};
    }
    // A 304 to an unconditional request refers to no copy the loader offered, so it counts as a
    // failure.
    if (reply.status == 304)
        return {conditional ? FetchOutcome::notModified : FetchOutcome::failed, {}, {}};
    if (reply.status != 200) return {};
    // Decoding comes before caching, under this source's own limit, so a body that fails it never
    // replaces the cached one.
    std::optional<MoreAppsFeed> feed = decodeQuietly(reply.body, source.maxApps);
    if (!feed) return {};
    return {FetchOutcome::fetched, std::move(feed), reply};
}

std::optional<QString> MoreAppsLoader::headerValue(const QByteArray& name,
                                                   const MoreAppsReply& reply) {
    const std::optional<QByteArray> value = reply.header(name);
    // An unsuitable value is dropped whole, not shortened, because a cut validator would no longer
    // match the server's. 200 bytes pass, 201 do not.
    if (!value || value->isEmpty() || value->size() > headerValueLength ||
        hasNonPrintableASCII(*value))
        return std::nullopt;
    return QString::fromLatin1(*value);
}

// Space (0x20) to tilde (0x7e) pass; tabs, line breaks, DEL and bytes from 0x80 up do not. The
// cast makes 0xe9 count as 233 whether or not char is signed.
bool MoreAppsLoader::hasNonPrintableASCII(const QByteArray& value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte > 0x7e;
    });
}

}  // namespace quorvel

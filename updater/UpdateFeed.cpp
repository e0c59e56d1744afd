/*
 * Turns the bytes of a feed into release items and picks the one to offer. parse() walks the XML
 * with one reader and hands it to readItem() at each item element, which consumes that element and
 * appends the release if it can be used. A bad page link or length costs only that value and an
 * unusable item only itself, while broken XML fails the whole feed. best() then chooses from the
 * list by version alone.
 */
#include "updater/UpdateFeed.h"

#include <QXmlStreamReader>

#include "updater/UpdateVersion.h"

namespace quorvel {

namespace {

std::optional<QUrl> secureLink(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QStringLiteral("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

UpdaterError unreadable(const QString& detail) {
    return {UpdaterError::Kind::feedUnreadable, detail, std::nullopt};
}

QString attribute(const QXmlStreamAttributes& attributes, const char* name) {
    // Compares the local name without its prefix, so "x:version" and "version" both match; the
    // first match wins.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1StringView(name)) return a.value().toString();
    return {};
}

UpdateEnclosure enclosureOf(const QXmlStreamAttributes& attributes) {
    UpdateEnclosure enclosure;
    enclosure.url = QUrl(attribute(attributes, "url").trimmed(), QUrl::StrictMode);
    bool ok = false;
    const qint64 length = attribute(attributes, "length").toLongLong(&ok);
    // Missing, unparsable and negative lengths all become 0: "abc" fails toLongLong() and "-5"
    // fails the test.
    enclosure.length = ok && length > 0 ? length : 0;
    enclosure.sha256 = attribute(attributes, "sha256").trimmed().toLatin1().toLower();
    enclosure.signature = attribute(attributes, "edSignature").trimmed().toLatin1();
    return enclosure;
}

bool isUsable(const UpdateItem& item) {
    if (item.version.isEmpty()) return false;
    // An item that only informs passes without an enclosure, so code that downloads must not count
    // on one.
    if (item.informationOnly) return true;
    return item.enclosure && item.enclosure->url.isValid() &&
           item.enclosure->url.scheme().toLower() == QStringLiteral("https");
}

void readItem(QXmlStreamReader& xml, QList<UpdateItem>& items) {
    UpdateItem item;
    // Every branch must consume its element up to the end tag; otherwise the loop would go on
    // inside it and take its children for the item's fields.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1StringView("title")) {
            item.title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (name == QLatin1StringView("version")) {
            // Without IncludeChildElements a nested element raises a reader error, and parse()
            // then rejects the whole feed.
            item.version = xml.readElementText().trimmed();
        } else if (name == QLatin1StringView("shortVersionString")) {
            item.displayVersion = xml.readElementText().trimmed();
        } else if (name == QLatin1StringView("description")) {
            const QString format = attribute(xml.attributes(), "format");
            if (!format.isEmpty()) item.descriptionFormat = format;
            item.description = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1StringView("releaseNotesLink")) {
            item.releaseNotesURL = secureLink(xml.readElementText());
        } else if (name == QLatin1StringView("fullReleaseNotesLink")) {
            item.fullReleaseNotesURL = secureLink(xml.readElementText());
        } else if (name == QLatin1StringView("link")) {
            item.infoURL = secureLink(xml.readElementText());
        } else if (name == QLatin1StringView("criticalUpdate")) {
            item.critical = true;
            xml.skipCurrentElement();
        } else if (name == QLatin1StringView("informationalUpdate")) {
            item.informationOnly = true;
            xml.skipCurrentElement();
        } else if (name == QLatin1StringView("enclosure")) {
            item.enclosure = enclosureOf(xml.attributes());
            const QString version = attribute(xml.attributes(), "version");
            // Only a fallback: a version element read earlier is kept, and one read later
            // overwrites this.
            if (item.version.isEmpty()) item.version = version.trimmed();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Done after the loop, since the elements may come in any order.
    if (item.displayVersion.isEmpty()) item.displayVersion = item.version;
    if (isUsable(item)) items.append(item);
}

}  // namespace

std::expected<QList<UpdateItem>, UpdaterError> UpdateFeed::parse(const QByteArray& document) {
    // Exactly 1048576 bytes still pass; one more is refused before any parsing.
    if (document.size() > maxSize)
        return std::unexpected(UpdaterError{UpdaterError::Kind::feedTooLarge, {}, std::nullopt});
    QXmlStreamReader xml(document);
    QList<UpdateItem> items;
    bool sawRss = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return std::unexpected(unreadable(QStringLiteral("(a document type declaration)")));
        if (token != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1StringView("rss")) sawRss = true;
        if (xml.name() == QLatin1StringView("item")) readItem(xml, items);
    }
    // atEnd() is also true after an error, so the loop ends there and the items read before it are
    // discarded.
    if (xml.hasError()) return std::unexpected(unreadable(xml.errorString()));
    if (!sawRss) return std::unexpected(unreadable(QStringLiteral("(not an RSS document)")));
    return items;
}

std::optional<UpdateItem> UpdateFeed::best(const QList<UpdateItem>& items, const QString& running,
                                           const std::optional<QString>& skipped) {
    std::optional<UpdateItem> chosen;
    for (const UpdateItem& item : items) {
        if (!UpdateVersion::isNewer(item.version, running)) continue;
        if (skipped && !UpdateVersion::isNewer(item.version, *skipped)) continue;
        // Strictly newer, so of equal versions the first in the feed stays. With 1.0 running and
        // 1.2 skipped, a feed of 1.1, 1.2 and 1.3 gives 1.3.
        if (!chosen || UpdateVersion::isNewer(item.version, chosen->version)) chosen = item;
    }
    return chosen;
}

}  // namespace quorvel

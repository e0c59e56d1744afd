/*
 * Builds feeds and entries for the more-apps tests and turns them into documents. A feed is
 * written through its own toJson, and jsonOf parses that text again, so tests can alter members
 * freely, even to types that MoreAppsFeed could not hold.
 */
#include "tests/more-apps/FeedFixtures.h"

#include <QJsonDocument>

namespace quorvel::test {

MoreAppsEntry validEntry(const QString& id) {
    MoreAppsEntry entry;
    entry.id = id;
    entry.name = QStringLiteral("Name of ") + id;
    entry.detail = QStringLiteral("A small app that does one thing well.");
    entry.symbol = QStringLiteral("star");
    entry.tint = QStringLiteral("green");
    entry.url = QStringLiteral("https://kestrelworks.test/") + id;
    return entry;
}

MoreAppsFeed validFeed(int count) {
    MoreAppsFeed feed;
    for (int index = 0; index < count; ++index)
        feed.apps.push_back(validEntry(QStringLiteral("app-%1").arg(index)));
    return feed;
}

QByteArray documentOf(const nlohmann::json& json) {
    return QByteArray::fromStdString(json.dump());
}

QByteArray documentOf(const MoreAppsFeed& feed) {
    return QJsonDocument(feed.toJson()).toJson(QJsonDocument::Compact);
}

nlohmann::json jsonOf(const MoreAppsFeed& feed) {
    return nlohmann::json::parse(documentOf(feed).toStdString());
}

QByteArray paddedDocument(int count, qsizetype bytes) {
    QByteArray document = documentOf(validFeed(count));
    // Insignificant white space after the opening brace keeps the document valid.
    document.insert(1, QByteArray(bytes - document.size(), ' '));
    return document;
}

std::string str(const QString& text) {
    return text.toStdString();
}

}  // namespace quorvel::test

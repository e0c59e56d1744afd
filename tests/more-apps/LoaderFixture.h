#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "more-apps/MoreAppsLoader.h"
#include "tests/support/TempFolder.h"

namespace quorvel::test {

// A loader over a temporary cache folder, a clock the test sets and a fake transport that
// answers each address from a table and records every request.
class LoaderFixture : public ::testing::Test {
public:
    using Answer = std::function<std::expected<MoreAppsReply, QString>(const HttpRequest&)>;

    struct Sent {
        QUrl url;
        std::optional<QByteArray> ifNoneMatch;
        std::optional<QByteArray> ifModifiedSince;
        QByteArray accept;
    };

    MoreAppsLoader loader();

    // A 200 with the body at the request's own address, with the given headers.
    static Answer ok(const QByteArray& body, QList<std::pair<QByteArray, QByteArray>> headers = {});
    static Answer status(int code);
    static Answer offline();

    QString cacheDirectory() const;
    std::optional<QByteArray> cacheBytes() const;
    std::optional<MoreAppsLoader::Meta> meta() { return loader().readMeta(); }
    void writeCache(const QByteArray& bytes) const;
    void writeMeta(const MoreAppsLoader::Meta& meta) { loader().saveMeta(meta); }

    static const QString v2;
    static const QString v1;

    TempFolder temp_;
    QDateTime clock_ = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    std::optional<QByteArray> bundled_;
    std::map<QString, Answer> answers_;
    std::vector<Sent> sent_;
};

}  // namespace quorvel::test

/*
 * Writes and reads the data of a drag. A tile drag is marked by a private format holding this
 * process's token and is recognised by comparing that token; drags with URLs are reduced to the
 * local paths among them. A tile drag made here has no URLs, so its file list is empty.
 */
#include "app/bars/TileDragData.h"

#include <QByteArray>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>

namespace quorvel {

namespace {

const QByteArray& processToken() {
    // Made on the first call and kept, so the drag and the later comparison see the same bytes: 16
    // random ones as 32 hex digits.
    static const QByteArray token = [] {
        QByteArray bytes(16, '\0');
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes.toHex();
    }();
    return token;
}

// The path of a URL that names a file on this machine; empty for anything else (another
// scheme, another host, a relative path).
QString localPath(const QUrl& url) {
    if (!url.isValid() || url.scheme() != QLatin1String("file")) return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    // Decoding turns "/a%20b" into "/a b", and "%00" into a null character, at which C path
    // functions would cut the name short.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return {};
    return path;
}

}  // namespace

QString TileDragData::tileDragType() {
    return QStringLiteral("application/x-quorvel-tile");
}

const QStringList& TileDragData::barDropTypes() {
    static const QStringList types = {tileDragType(), QStringLiteral("text/uri-list")};
    return types;
}

QMimeData* TileDragData::tileItemProvider() {
    auto* data = new QMimeData;
    data->setData(tileDragType(), processToken());
    return data;
}

bool TileDragData::isOwnTileDrag(const QMimeData& data) {
    return data.hasFormat(tileDragType()) && data.data(tileDragType()) == processToken();
}

bool TileDragData::carriesBarDrop(const QMimeData& data) {
    return isOwnTileDrag(data) || data.hasUrls();
}

TileDrop::Info TileDragData::dropInfo(const QMimeData& data) {
    TileDrop::Info info;
    if (!data.hasUrls()) return info;
    for (const QUrl& url : data.urls()) {
        const QString path = localPath(url);
        if (!path.isEmpty()) info.files.push_back(path.toStdString());
    }
    return info;
}

}  // namespace quorvel

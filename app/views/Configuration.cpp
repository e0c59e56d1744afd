#include "app/views/Configuration.h"

namespace quorvel {

namespace {
// Set for each build of the product; the example domain stands in until a real one is chosen.
constexpr const char* productPage = "https://quorvel.example.com/";
constexpr const char* supportMail = "mailto:support@quorvel.example.com?subject=Quorvel%20support";
// A packager's, from the build's configuration (QUORVEL_UPDATE_FEED_URL and
// QUORVEL_UPDATE_PUBLIC_KEY); empty unless set there.
constexpr const char* updateFeed = QUORVEL_UPDATE_FEED_URL;
constexpr const char* updateKey = QUORVEL_UPDATE_PUBLIC_KEY;
}  // namespace

const QUrl& productPageURL() {
    static const QUrl url(QString::fromLatin1(productPage), QUrl::StrictMode);
    return url;
}

const QUrl& updateFeedURL() {
    static const QUrl url(QString::fromLatin1(updateFeed), QUrl::StrictMode);
    return url;
}

QByteArray updatePublicKey() {
    return QByteArray(updateKey);
}

const QUrl& supportMailURL() {
    static const QUrl url(QString::fromLatin1(supportMail), QUrl::StrictMode);
    return url;
}

}  // namespace quorvel

#pragma once

#include <QByteArray>
#include <QUrl>

namespace quorvel {

// The maker's addresses, configuration values of the build: the product's web page and a mail
// link to the support address with the subject "Quorvel support". Made once, always valid.
const QUrl& productPageURL();
const QUrl& supportMailURL();
// Where the release feed is published (https), and the Ed25519 public key (base64 of its 32
// bytes) that signs the releases, as the build was configured. Empty unless a packager set them:
// "Check for Updates…" then hands over to the update layer at once, which says that it cannot
// check.
const QUrl& updateFeedURL();
QByteArray updatePublicKey();

}  // namespace quorvel

#pragma once

#include <QUrl>

namespace quorvel {

// The maker's addresses, configuration values of the build: the product's web page and a mail
// link to the support address with the subject "Quorvel support". Made once, always valid.
const QUrl& productPageURL();
const QUrl& supportMailURL();

}  // namespace quorvel

/*
 * Takes the visible address and host out of the configured URLs, decoded, without scheme or query.
 */
#include "app/guide/GuideConfiguration.h"

#include "app/views/Configuration.h"

namespace quorvel::GuideConfiguration {

QString supportAddress() {
    return supportMailURL().path(QUrl::FullyDecoded);
}

QString siteName() {
    return productPageURL().host(QUrl::FullyDecoded);
}

}  // namespace quorvel::GuideConfiguration

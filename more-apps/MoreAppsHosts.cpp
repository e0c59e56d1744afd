/*
 * Bare host names, without scheme, port or slash, because MoreAppsEntry compares whole hosts with
 * them.
 */
#include "more-apps/MoreAppsHosts.h"

namespace quorvel::MoreAppsHosts {

QString makerSiteHost() {
    return QStringLiteral("kestrelworks.test");
}

QString appStoreWebHost() {
    return QStringLiteral("apps.appstore.test");
}

QString storefrontHost() {
    return QStringLiteral("shop.test");
}

}  // namespace quorvel::MoreAppsHosts

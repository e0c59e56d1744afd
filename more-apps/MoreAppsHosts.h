#pragma once

#include <QString>

namespace quorvel {

// The three hosts the more-apps list trusts, lower case: the maker's web site (without a leading
// "www."), the App Store's web pages and the maker's storefront on an outside payment service.
// Set for each build; the reserved ".test" names stand in until real ones are chosen.
namespace MoreAppsHosts {
QString makerSiteHost();
QString appStoreWebHost();
QString storefrontHost();
}  // namespace MoreAppsHosts

}  // namespace quorvel

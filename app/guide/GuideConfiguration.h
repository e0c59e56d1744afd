#pragma once

#include <QString>

namespace quorvel {

// The maker's addresses as the guide shows them, read from the build's configured links so that
// the text and the link can never disagree.
namespace GuideConfiguration {

// The address of the support mail link ("support@…").
QString supportAddress();
// The name of the maker's web site: the host of the product page.
QString siteName();

}  // namespace GuideConfiguration

}  // namespace quorvel
